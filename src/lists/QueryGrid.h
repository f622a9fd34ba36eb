#pragma once
// A query's rows as a grid to export: column types come from the declared types of the columns
// (a TEXT column of identity numbers stays text), or from the values of computed columns.

#include "grid/GridTable.h"

#include <QString>
#include <QVariantList>

namespace orv::db {
class Connection;
}

namespace orv::lists {

// Runs the statement (values bound) and keeps every row. Raises db::DbError with the engine's
// message when the statement fails.
grid::GridTable queryGrid(db::Connection& connection, const QString& caption, const QString& sql,
                    const QVariantList& params = {});

// The export type of a declared column type ("INTEGER", "DOUBLE", "YESNO", "DATETIME", "TEXT(50)").
grid::ColumnType columnTypeOfDeclared(const QString& declType);

} // namespace orv::lists
