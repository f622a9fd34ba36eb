#include "lists/QueryGrid.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::lists {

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

grid::GridTable queryGrid(db::Connection& connection, const QString& caption, const QString& sql, const QVariantList& params)
{
    db::Statement st(connection, sql);
    st.bindAll(params);
    const int cols = st.columnCount();
    std::vector<grid::GridColumn> columns(cols);
    std::vector<bool> declared(cols, false);
    for (int c = 0; c < cols; ++c) {
        columns[c].title = st.columnName(c);
        const QString decl = st.columnDeclType(c);
        if (!decl.isEmpty()) {
            columns[c].type = columnTypeOfDeclared(decl);
            declared[c] = true;
        }
    }
    std::vector<QVariantList> rows;
    while (st.step()) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            QVariant v = st.value(c);
            // A computed column takes the type of its first value.
            if (!declared[c] && !v.isNull()) {
                columns[c].type = grid::ModelGridSource::typeOf(v);
                declared[c] = true;
            }
            row.push_back(std::move(v));
        }
        rows.push_back(std::move(row));
    }
    grid::GridTable table(caption, std::move(columns));
    table.reserve(static_cast<int>(rows.size()));
    for (auto& r : rows)
        table.addRow(std::move(r));
    return table;
}

} // namespace orv::lists
