#pragma once
// The project database schema, declared once, as data: every table with its columns, the Jet type
// each column was declared with (kept in the SQLite declaration so the upgrade can test old
// shapes), the upgrade step that added it, its key and its indexes; and every view. Creation of new
// files, the upgrade of old ones, legacy import and the template all read this declaration.
//
// Types: integers and booleans (LOGICAL, 0/1) are INTEGER, DOUBLE is REAL, texts are VARCHAR(n) or
// CHAR(n), dates are ISO text in DATETIME columns, memos are declared LONGTEXT — Jet's own
// synonym of MEMO, chosen because SQLite gives a column declared "MEMO" numeric affinity and would
// turn a memo reading "0012" into the number 12. Connection::isMemoType knows both spellings.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv::db {

class Connection;

struct ColumnDef {
    QString name;
    QString declType; // Jet type as declared: "INTEGER", "DOUBLE", "VARCHAR(50)", "LONGTEXT", …
    int addedInStep = 0; // the upgrade step that adds the column to older files; 0 = always there
    bool notNull = false;
    // Older files declared some columns with another type, changed by an upgrade step.
    int typeChangedInStep = 0;
    QString oldDeclType; // the type before that step

    // The type the column has in a file upgraded up to (and including) `step`.
    QString declTypeAt(int step) const
    {
        return typeChangedInStep && step < typeChangedInStep ? oldDeclType : declType;
    }
};

struct IndexDef {
    QString name;
    QStringList columns;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QString key;             // key column, empty for the few keyless tables
    bool autoKey = true;     // key assigned by the engine (INTEGER PRIMARY KEY AUTOINCREMENT)
    std::vector<IndexDef> indexes;

    const ColumnDef* column(const QString& name) const; // case-insensitive
    // "CREATE TABLE …" with every column, or the shape after upgrade step `upToStep` (older files:
    // later columns left out, older types kept), which the upgrade's tests start from.
    QString createSql(int upToStep = 1000) const;
};

struct ViewDef {
    QString name;
    QString selectSql;   // the SELECT of the view
    QStringList columns; // the columns callers rely on, in order
    QString extraSql;    // statements run after creating it (INSTEAD OF triggers), may be empty
};

namespace schema {

// Every table of a project file, in creation order.
const std::vector<TableDef>& tables();
// Every view, in an order in which each one's dependencies come first.
const std::vector<ViewDef>& views();

const TableDef* table(const QString& name); // case-insensitive
const ViewDef* view(const QString& name);   // case-insensitive

// Creates every missing table and index of the declaration (existing ones are left as they are).
void createTables(Connection& connection);
// Drops (where present) and creates every declared view; table data is never touched.
void recreateViews(Connection& connection);
// Drops and creates one view.
void recreateView(Connection& connection, const QString& name);
// createTables then recreateViews, in one transaction.
void createSchema(Connection& connection);

struct Difference {
    QStringList missingTables;
    QStringList missingColumns; // "TABLE.COLUMN"
    QStringList missingViews;
    QStringList missingIndexes;
    bool empty() const
    {
        return missingTables.isEmpty() && missingColumns.isEmpty() && missingViews.isEmpty() &&
               missingIndexes.isEmpty();
    }
};
// What the file lacks compared with the declaration.
Difference compare(Connection& connection);

// Identifier quoted for SQL ("KEY", "Table" and the like are keywords).
QString quoted(const QString& identifier);

} // namespace schema
} // namespace orv::db
