#pragma once
// A query's rows as a grid to export: column types come from the declared types of the columns
// (a TEXT column of identity numbers stays text), or from the values of computed columns.

#include "db/Statement.h"
#include "grid/GridTable.h"

#include <QString>
#include <QVariantList>
#include <deque>

namespace orv::db {
class Connection;
}

namespace orv::lists {

// A query's rows read as the statement is stepped, for an export that writes each row as it comes.
// A computed column takes the type of its first value that is not empty: the rows up to the first
// such value of every computed column are read ahead and kept. Raises db::DbError with the
// engine's message when the statement fails (when made, or on next()).
class QueryRows : public grid::GridRows {
public:
    QueryRows(db::Connection& connection, QString caption, const QString& sql, const QVariantList& params = {});

    QString caption() const override { return m_caption; }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    grid::GridColumn column(int index) const override { return m_columns.at(index); }
    bool next() override;
    QVariant value(int column) const override;
    std::optional<QByteArrayView> utf8Text(int column) const override;

private:
    db::Statement m_st;
    QString m_caption;
    std::vector<grid::GridColumn> m_columns;
    std::deque<QVariantList> m_ahead; // rows read ahead, not yet handed out
    QVariantList m_current;           // the current row when it came from m_ahead
    bool m_currentAhead = false;
    bool m_stepped = true; // whether the statement may have rows left
};

// Runs the statement (values bound) and keeps every row. Raises db::DbError with the engine's
// message when the statement fails.
grid::GridTable queryGrid(db::Connection& connection, const QString& caption, const QString& sql,
                    const QVariantList& params = {});

// The export type of a declared column type ("INTEGER", "DOUBLE", "YESNO", "DATETIME", "TEXT(50)").
grid::ColumnType columnTypeOfDeclared(const QString& declType);

} // namespace orv::lists
