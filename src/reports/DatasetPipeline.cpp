/*
 * Carries a report walk over a db::Dataset. first() remembers the dataset's row when a walk
 * starts, next() steps until the dataset runs out, and walkEnded() moves the dataset back to the
 * remembered row.
 */
#include "reports/DatasetPipeline.h"

#include "db/Dataset.h"

namespace orv::reports {

DatasetPipeline::DatasetPipeline(QString name, db::Dataset& dataset) : Pipeline(std::move(name)), m_ds(dataset) {}

bool DatasetPipeline::first()
{
    // The row is saved only on the first first() of a walk, so a restarted walk still returns to
    // the row the user stood on.
    if (!m_walking) {
        m_savedRow = m_ds.currentRow();
        m_walking = true;
    }
    // An inactive or empty dataset yields no row; m_onRow then stays false until the next first().
    m_onRow = m_ds.isActive() && !m_ds.isEmpty() && m_ds.first();
    return m_onRow;
}

bool DatasetPipeline::next()
{
    // Once past the end, the dataset is not asked again.
    if (!m_onRow)
        return false;
    m_onRow = m_ds.next();
    return m_onRow;
}

bool DatasetPipeline::hasRow() const
{
    // Outside a walk (current-row-only printing) the answer is just whether the dataset has any
    // row at all.
    return m_walking ? m_onRow : m_ds.isActive() && !m_ds.isEmpty();
}

QVariant DatasetPipeline::value(const QString& field) const
{
    return hasRow() ? m_ds.value(field) : QVariant();
}

QStringList DatasetPipeline::fieldNames() const
{
    return m_ds.fieldNames();
}

int DatasetPipeline::count() const
{
    return m_ds.isActive() ? m_ds.recordCount() : 0;
}

void DatasetPipeline::refresh()
{
    // With no master links the dataset is left untouched.
    if (links().empty())
        return;
    for (const Link& link : links())
        m_ds.setParam(link.detailKey, masterValue(link));
    if (m_ds.isActive())
        m_ds.refresh();
    else
        m_ds.open();
}

void DatasetPipeline::walkEnded()
{
    // The row is restored only if one was saved and the dataset still has rows to move to.
    if (m_walking && m_savedRow >= 0 && m_ds.isActive() && !m_ds.isEmpty())
        m_ds.moveTo(m_savedRow);
    m_walking = false;
    m_onRow = false;
}

} // namespace orv::reports
