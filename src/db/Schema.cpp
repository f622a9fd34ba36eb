/*
 * Turns the schema declaration into SQL and applies it through a Connection. TableDef::createSql
 * renders a table as it stood after a given upgrade step. createTables adds the tables the file
 * lacks, then every index whose columns all exist. recreateViews drops the declared views in
 * reverse order and creates them in order, and compare lists what the file lacks without changing
 * it. Names are matched without regard to case, each function that changes the file works inside a
 * Transaction committed at its end, and statements aimed at existing objects use the names as
 * stored in the file.
 */
#include "db/Schema.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QSet>

namespace orv::db {

const ColumnDef* TableDef::column(const QString& columnName) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Columns added after upToStep are skipped, and each column keeps the type it had at that step.
// For PARSEL, createSql(20) leaves out KURU (@21) and declares Ha as INTEGER, its type before step
// 23. The default of 1000 gives every column in its current type. The key column gets its PRIMARY
// KEY clause instead of the notNull flag.
QString TableDef::createSql(int upToStep) const
{
    QStringList parts;
    for (const ColumnDef& c : columns) {
        if (c.addedInStep > upToStep)
            continue;
        QString d = schema::quoted(c.name) + QLatin1Char(' ') + c.declTypeAt(upToStep);
        if (c.name == key)
            d += autoKey ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" NOT NULL PRIMARY KEY");
        else if (c.notNull)
            d += QStringLiteral(" NOT NULL");
        parts << d;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(schema::quoted(name), parts.join(QStringLiteral(", ")));
}

namespace schema {

// Doubles every embedded double quote, so a"b becomes "a""b", and a name such as KEY or Table
// reads as an identifier.
QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

const TableDef* table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ViewDef* view(const QString& name)
{
    for (const ViewDef& v : views())
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

namespace {

QString indexSql(const QString& tableName, const IndexDef& ix)
{
    QStringList cols;
    for (const QString& c : ix.columns)
        cols << quoted(c);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(quoted(ix.name), quoted(tableName), cols.join(QStringLiteral(", ")));
}

// An index is created only when each of its columns exists in the stored table, so a file not yet
// upgraded with a column skips that index instead of failing. IF NOT EXISTS leaves indexes that
// are already present untouched.
void createIndexes(Connection& c, const TableDef& t, const QString& storedName)
{
    for (const IndexDef& ix : t.indexes) {
        bool present = true;
        for (const QString& col : ix.columns)
            present = present && c.columnExists(storedName, col);
        if (present)
            c.execScript(indexSql(storedName, ix));
    }
}

void dropView(Connection& c, const QString& name)
{
    // findView gives the name as stored in the file, whose case may differ from the declaration.
    if (const auto stored = c.findView(name))
        c.execScript(QStringLiteral("DROP VIEW %1").arg(quoted(*stored)));
}

void createView(Connection& c, const ViewDef& v)
{
    // extraSql runs as a separate script after the view exists, because its triggers are declared
    // on the view.
    c.execScript(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoted(v.name), v.selectSql));
    if (!v.extraSql.isEmpty())
        c.execScript(v.extraSql);
}

} // namespace

void createTables(Connection& connection)
{
    Transaction tx(connection);
    for (const TableDef& t : tables()) {
        const auto stored = connection.findTable(t.name);
        if (!stored)
            connection.execScript(t.createSql());
        // Indexes are added to existing tables too, using the table's stored name.
        createIndexes(connection, t, stored.value_or(t.name));
    }
    tx.commit();
}

void recreateViews(Connection& connection)
{
    Transaction tx(connection);
    // Drop in reverse order so that no view is dropped while another one still reads it.
    const auto& all = views();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        dropView(connection, it->name);
    for (const ViewDef& v : all)
        createView(connection, v);
    tx.commit();
}

void recreateView(Connection& connection, const QString& name)
{
    const ViewDef* v = view(name);
    // Thrown before any transaction is opened, so nothing has been changed.
    if (!v)
        throw DbError(QStringLiteral("Tanımsız görünüm: %1").arg(name));
    Transaction tx(connection);
    dropView(connection, v->name);
    createView(connection, *v);
    tx.commit();
}

void createSchema(Connection& connection)
{
    Transaction tx(connection);
    createTables(connection);
    recreateViews(connection);
    tx.commit();
}

Difference compare(Connection& connection)
{
    Difference d;
    QSet<QString> indexNames;
    // Index names are upper-cased on both sides so that the lookup ignores case.
    connection.forEach(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), {},
                       [&](Statement& st) { indexNames.insert(st.text(0).toUpper()); });
    for (const TableDef& t : tables()) {
        const auto stored = connection.findTable(t.name);
        if (!stored) {
            d.missingTables << t.name;
            continue;
        }
        // Every declared column is checked whatever its addedInStep, so a file not yet upgraded
        // reports its later columns as missing.
        for (const ColumnDef& c : t.columns)
            if (!connection.columnExists(*stored, c.name))
                d.missingColumns << t.name + QLatin1Char('.') + c.name;
        for (const IndexDef& ix : t.indexes)
            if (!indexNames.contains(ix.name.toUpper()))
                d.missingIndexes << ix.name;
    }
    for (const ViewDef& v : views())
        if (!connection.hasView(v.name))
            d.missingViews << v.name;
    return d;
}

} // namespace schema
} // namespace orv::db
