/*
 * Wraps a statement as a stream of grid rows: the constructor binds the values, names and types
 * the columns, and reads ahead only as far as needed to type the computed columns. next() hands
 * out those stored rows first, then steps the statement directly. queryGrid drains such a stream
 * into a table.
 */
#include "lists/QueryGrid.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::lists {

// Boolean and date names are matched before the connection's integer and float tests; anything
// unrecognized, such as "TEXT(50)", stays text.
grid::ColumnType columnTypeOfDeclared(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN") || t == QLatin1String("LOGICAL"))
        return grid::ColumnType::Boolean;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return grid::ColumnType::Date;
    if (db::Connection::isIntegerType(t))
        return grid::ColumnType::Integer;
    if (db::Connection::isFloatType(t))
        return grid::ColumnType::Float;
    return grid::ColumnType::Text;
}

QueryRows::QueryRows(db::Connection& connection, QString caption, const QString& sql, const QVariantList& params)
    : m_st(connection, sql), m_caption(std::move(caption))
{
    m_st.bindAll(params);
    const int cols = m_st.columnCount();
    m_columns.resize(cols);
    std::vector<bool> typed(cols, false);
    int untyped = 0;
    for (int c = 0; c < cols; ++c) {
        m_columns[c].title = m_st.columnName(c);
        const QString decl = m_st.columnDeclType(c);
        if (!decl.isEmpty()) {
            m_columns[c].type = columnTypeOfDeclared(decl);
            typed[c] = true;
        } else {
            ++untyped;
        }
    }
    // Reads ahead until every column without a declared type has met a non-null value or the rows
    // run out; a computed column that is null throughout keeps its initial type.
    while (untyped > 0) {
        if (!m_st.step()) {
            // Marks the statement finished so next() never steps it again.
            m_stepped = false;
            break;
        }
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            QVariant v = m_st.value(c);
            // A computed column takes the type of its first value.
            if (!typed[c] && !v.isNull()) {
                m_columns[c].type = grid::ModelGridSource::typeOf(v);
                typed[c] = true;
                --untyped;
            }
            row.push_back(std::move(v));
        }
        m_ahead.push_back(std::move(row));
    }
}

bool QueryRows::next()
{
    if (!m_ahead.empty()) {
        m_current = std::move(m_ahead.front());
        m_ahead.pop_front();
        m_currentAhead = true;
        return true;
    }
    m_currentAhead = false;
    m_current.clear();
    if (m_stepped)
        m_stepped = m_st.step();
    return m_stepped;
}

QVariant QueryRows::value(int column) const
{
    // Read-ahead rows come from the stored copy; later rows are read from the statement's current
    // step.
    return m_currentAhead ? m_current.at(column) : m_st.value(column);
}

std::optional<QByteArrayView> QueryRows::utf8Text(int column) const
{
    // Raw bytes exist only for rows still on the statement, so read-ahead rows give nullopt and
    // callers then need value().
    if (m_currentAhead)
        return std::nullopt;
    return m_st.textBytes(column);
}

grid::GridTable queryGrid(db::Connection& connection, const QString& caption, const QString& sql, const QVariantList& params)
{
    QueryRows rows(connection, caption, sql, params);
    std::vector<grid::GridColumn> columns(rows.columnCount());
    for (int c = 0; c < rows.columnCount(); ++c)
        columns[c] = rows.column(c);
    grid::GridTable table(caption, std::move(columns));
    const int cols = rows.columnCount();
    while (rows.next()) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.push_back(rows.value(c));
        table.addRow(std::move(row));
    }
    return table;
}

} // namespace orv::lists
