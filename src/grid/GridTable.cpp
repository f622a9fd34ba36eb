/*
 * Gives the export a view of an item model. The constructor loads every row the model can still
 * fetch, settles which model columns are exported, and fixes each column's title and type once;
 * value() then reads cells by their position in that column list. A column's type comes from the
 * header's export type hint, or else from its first filled cell.
 */
#include "grid/GridTable.h"

#include "db/ValueKind.h"

#include <QDate>
#include <QDateTime>

namespace orv::grid {

ColumnType ModelGridSource::typeOf(const QVariant& value)
{
    // Numbers are tested first, so any value db::numberKind accepts is typed as a number before
    // its meta type is looked at.
    switch (db::numberKind(value)) {
    case db::NumberKind::Integer:
        return ColumnType::Integer;
    case db::NumberKind::Float:
        return ColumnType::Float;
    case db::NumberKind::None:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return ColumnType::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ColumnType::Date;
    default:
        return ColumnType::Text;
    }
}

ModelGridSource::ModelGridSource(QAbstractItemModel* model, QString caption, std::vector<int> columns, int valueRole)
    : m_model(model), m_caption(std::move(caption)), m_columns(std::move(columns)), m_valueRole(valueRole)
{
    if (!m_model)
        return;
    // Lazy models (SQL, datasets) hand out their rows in batches; the file must hold them all.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    if (m_columns.empty())
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_columns.push_back(c);

    const int rows = m_model->rowCount();
    for (int c : m_columns) {
        GridColumn info;
        info.title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant hint = m_model->headerData(c, Qt::Horizontal, kExportColumnTypeRole);
        if (hint.isValid()) {
            info.type = static_cast<ColumnType>(hint.toInt());
        } else {
            // The first filled cell tells the column's type; a text column stays text, so "0005"
            // keeps its zeros.
            info.type = ColumnType::Text;
            for (int r = 0; r < rows; ++r) {
                // m_columnInfo holds one entry per column already done, so its size is c's
                // position in m_columns, which is the index value() expects.
                const QVariant v = value(r, static_cast<int>(m_columnInfo.size()));
                // Null values and empty strings are skipped; a column with nothing else stays
                // Text.
                if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
                    continue;
                info.type = typeOf(v);
                break;
            }
        }
        m_columnInfo.push_back(info);
    }
}

int ModelGridSource::rowCount() const
{
    // The QPointer turns null once the model is deleted, so the source then reports no rows.
    return m_model ? m_model->rowCount() : 0;
}

QVariant ModelGridSource::value(int row, int column) const
{
    if (!m_model)
        return {};
    const QModelIndex index = m_model->index(row, m_columns.at(column));
    QVariant v = m_model->data(index, m_valueRole);
    // A model that does not answer the value role gives an invalid variant, so its display text is
    // exported instead.
    if (!v.isValid())
        v = m_model->data(index, Qt::DisplayRole);
    return v;
}

} // namespace orv::grid
