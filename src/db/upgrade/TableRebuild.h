#pragma once
// Column type changes that SQLite's ALTER TABLE cannot make: the table is rebuilt under its own
// name with every row, value, key, index and trigger kept, and its autoincrement counter carried
// over. Runs inside the caller's transaction (its own guard becomes a savepoint).

#include <QMap>
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::db::upgrade {

struct RebuildChange {
    // Upper-case column name → new declared type. Columns not listed keep their declaration.
    QMap<QString, QString> newTypes;
    // When set, an autoincrement key column of this name is put first and numbers the rows in
    // their stored order (old files whose table had no key).
    QString addAutoKey;
};

// Rebuilds `table` (looked up without regard to case). Raises DbError on failure.
void rebuildTable(Connection& connection, const QString& table, const RebuildChange& change);

} // namespace orv::db::upgrade
