/*
 * Implements the in-memory and SQL pipelines. TablePipeline keeps all rows plus, with a master and
 * links, the indexes of matching rows rebuilt by refresh(); m_pos indexes the active list and
 * equals count() once past the end. QueryPipeline prepares its statement lazily, binding
 * positional, named and master-link values in that order, and steps it forward; changing a
 * parameter or refresh() drops the statement and cached count, so the next walk re-queries.
 */
#include "reports/Pipeline.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::reports {

// ---- TablePipeline -------------------------------------------------------------------------------

TablePipeline::TablePipeline(QString name, QStringList fields) : Pipeline(std::move(name)), m_fields(std::move(fields))
{
}

void TablePipeline::addRow(QVariantList values)
{
    // Short rows are padded with null values so every field has a value; longer rows are kept as
    // given.
    while (values.size() < m_fields.size())
        values << QVariant();
    m_rows.push_back(std::move(values));
}

void TablePipeline::clear()
{
    m_rows.clear();
    m_visible.clear();
    m_pos = -1;
}

int TablePipeline::columnIndex(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TablePipeline::count() const
{
    return m_filtered ? int(m_visible.size()) : int(m_rows.size());
}

bool TablePipeline::seek(int visibleIndex)
{
    // Out-of-range indexes park the cursor past the end rather than before the start, so next()
    // then stays false.
    m_pos = (visibleIndex >= 0 && visibleIndex < count()) ? visibleIndex : count();
    return hasRow();
}

bool TablePipeline::first()
{
    return seek(0);
}

bool TablePipeline::next()
{
    // Stops at count(), so repeated next() calls past the end leave m_pos there.
    if (m_pos < count())
        ++m_pos;
    return hasRow();
}

bool TablePipeline::hasRow() const
{
    return m_pos >= 0 && m_pos < count();
}

QVariant TablePipeline::value(const QString& field) const
{
    if (!hasRow())
        return {};
    const int col = columnIndex(field);
    if (col < 0)
        return {};
    // With a filter, m_pos indexes m_visible, which maps to the real row.
    const int row = m_filtered ? m_visible[size_t(m_pos)] : m_pos;
    return m_rows[size_t(row)].value(col);
}

void TablePipeline::refresh()
{
    // Filtering needs both a master and at least one link; refresh() also puts the cursor before
    // the first row, so first() must follow.
    m_filtered = master() != nullptr && !links().empty();
    m_visible.clear();
    m_pos = -1;
    if (!m_filtered)
        return;
    std::vector<std::pair<int, QVariant>> keys;
    for (const Link& link : links())
        keys.emplace_back(columnIndex(link.detailKey), masterValue(link));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (const auto& [col, want] : keys) {
            // A detail key with no matching column, or a null on either side, rejects every row,
            // e.g. a master standing on no row yields an empty detail.
            const QVariant have = col >= 0 ? m_rows[r].value(col) : QVariant();
            // Keys compare by text, so 7 (integer) matches "7" read from a query.
            match = match && !have.isNull() && !want.isNull() && have.toString() == want.toString();
        }
        if (match)
            m_visible.push_back(int(r));
    }
}

// ---- QueryPipeline -------------------------------------------------------------------------------

QueryPipeline::QueryPipeline(QString name, db::Connection& connection, QString sql, QVariantList positional)
    : Pipeline(std::move(name)), m_conn(connection), m_sql(std::move(sql)), m_positional(std::move(positional))
{
}

QueryPipeline::~QueryPipeline() = default;

void QueryPipeline::setParameter(const QString& name, const QVariant& value)
{
    for (auto& [n, v] : m_named) {
        if (n == name) {
            v = value;
            // Drops the prepared statement and cached count so the next first() or count() binds
            // the new value.
            m_stmt.reset();
            m_count.reset();
            return;
        }
    }
    m_named.emplace_back(name, value);
    m_stmt.reset();
    m_count.reset();
}

void QueryPipeline::prepare()
{
    m_stmt = std::make_unique<db::Statement>(m_conn, m_sql);
    for (int i = 0; i < m_positional.size(); ++i)
        m_stmt->bind(i + 1, m_positional[i]);
    for (const auto& [n, v] : m_named)
        m_stmt->bind(n, v);
    for (const Link& link : links())
        m_stmt->bind(link.detailKey, masterValue(link));
}

void QueryPipeline::refresh()
{
    m_stmt.reset();
    m_count.reset();
    m_hasRow = false;
}

bool QueryPipeline::first()
{
    // On an existing statement, first() resets it and re-runs the query with the same bound
    // values.
    if (!m_stmt)
        prepare();
    else
        m_stmt->reset();
    m_hasRow = m_stmt->step();
    return m_hasRow;
}

bool QueryPipeline::next()
{
    if (!m_stmt || !m_hasRow)
        return false;
    m_hasRow = m_stmt->step();
    return m_hasRow;
}

QVariant QueryPipeline::value(const QString& field) const
{
    if (!m_hasRow)
        return {};
    const int col = m_stmt->columnIndex(field);
    return col < 0 ? QVariant() : m_stmt->value(col);
}

QStringList QueryPipeline::fieldNames() const
{
    QStringList out;
    if (!m_stmt)
        const_cast<QueryPipeline*>(this)->prepare();
    for (int i = 0; i < m_stmt->columnCount(); ++i)
        out << m_stmt->columnName(i);
    return out;
}

int QueryPipeline::count() const
{
    if (!m_count) {
        // Counts by wrapping the query as a subquery with the same bindings; the result is cached
        // until a parameter changes or refresh() runs.
        db::Statement s(m_conn, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(m_sql));
        for (int i = 0; i < m_positional.size(); ++i)
            s.bind(i + 1, m_positional[i]);
        for (const auto& [n, v] : m_named)
            s.bind(n, v);
        for (const Link& link : links())
            s.bind(link.detailKey, masterValue(link));
        m_count = s.step() ? s.integer(0) : 0;
    }
    return *m_count;
}

} // namespace orv::reports
