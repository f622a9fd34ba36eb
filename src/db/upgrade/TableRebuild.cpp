/*
 * Rebuilds one SQLite table under its own name with changed column types or an added autoincrement
 * key. It first gathers the current schema: columns, CREATE text, index and trigger SQL, and the
 * sqlite_sequence counter. It then builds the new column definitions, and inside one Transaction
 * copies the rows into an untyped temp table, drops and recreates the table, copies the rows back,
 * re-runs the saved index and trigger SQL and restores the counter. All schema facts must be read
 * before the DROP, because dropping a table also removes its indexes, triggers and sequence row.
 */
#include "db/upgrade/TableRebuild.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QStringList>

namespace orv::db::upgrade {

namespace {

QStringList schemaSql(Connection& c, const QString& type, const QString& table)
{
    QStringList out;
    // Rows with NULL sql are the automatic indexes of PRIMARY KEY and UNIQUE constraints. The
    // recreated CREATE TABLE makes those itself, so only explicit index and trigger SQL is
    // collected.
    c.forEach(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ?1 AND tbl_name = ?2 AND sql IS NOT NULL"),
              {type, table}, [&](Statement& st) { out << st.text(0); });
    return out;
}

} // namespace

void rebuildTable(Connection& c, const QString& tableName, const RebuildChange& change)
{
    const auto stored = c.findTable(tableName);
    if (!stored)
        throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(tableName));
    // The name as stored in the schema is used from here on, so every statement matches the
    // table's own spelling.
    const QString table = *stored;
    const auto cols = c.columns(table);
    const QString createSql =
        c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), {table}).toString();
    // This is a plain text search of the CREATE statement. It only decides whether a single
    // INTEGER key keeps AUTOINCREMENT below.
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    const QStringList indexes = schemaSql(c, QStringLiteral("index"), table);
    const QStringList triggers = schemaSql(c, QStringLiteral("trigger"), table);
    QVariant sequence;
    // sqlite_sequence exists only once the database holds some AUTOINCREMENT table, so its
    // presence is checked before the counter is read.
    if (c.hasTable(QStringLiteral("sqlite_sequence")))
        sequence = c.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {table});

    QStringList keyCols;
    for (const auto& col : cols)
        if (col.primaryKey)
            keyCols << col.name;
    // A key is added only when the table has none; if a key already exists, addAutoKey is ignored.
    const bool newKey = !change.addAutoKey.isEmpty() && keyCols.isEmpty();

    QStringList defs;
    QStringList copied;
    QStringList plain;
    // The new key is declared first but kept out of the copied column lists. The copy-back insert
    // therefore leaves it to SQLite, which numbers the rows 1, 2, 3 in the holding table's rowid
    // order.
    if (newKey)
        defs << schema::quoted(change.addAutoKey) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const auto& col : cols) {
        const QString type = change.newTypes.value(col.name.toUpper(), col.declType);
        QString d = schema::quoted(col.name);
        if (!type.isEmpty())
            d += QLatin1Char(' ') + type;
        // A single-column key is declared inline, which keeps an INTEGER key as the rowid alias. A
        // composite key is written as a table constraint after the columns.
        if (keyCols.size() == 1 && col.primaryKey) {
            d += QStringLiteral(" PRIMARY KEY");
            // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, hence the check against
            // the type after any change.
            if (autoIncrement && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                d += QStringLiteral(" AUTOINCREMENT");
        } else if (col.notNull) {
            d += QStringLiteral(" NOT NULL");
        }
        // The default is SQL text from the file's own schema.
        if (col.defaultValue.isValid() && !col.defaultValue.isNull())
            d += QStringLiteral(" DEFAULT ") + col.defaultValue.toString();
        defs << d;
        copied << schema::quoted(col.name);
        plain << schema::quoted(col.name);
    }
    if (keyCols.size() > 1) {
        QStringList q;
        for (const auto& k : keyCols)
            q << schema::quoted(k);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QStringLiteral(", ")));
    }

    const QString qt = schema::quoted(table);
    // The prefix keeps the holding table's name apart from the table being rebuilt. The table
    // lives in the temp schema, hence the temp. qualifier in the statements below.
    const QString holding = schema::quoted(QStringLiteral("orv_rebuild_") + table);
    const QString colList = copied.join(QStringLiteral(", "));
    Transaction tx(c);
    // The holding table has no declared types, so no value is converted on the way through.
    c.execScript(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(holding, plain.join(QStringLiteral(", "))));
    // ORDER BY rowid here and on the copy back keeps the stored row order, and that order is what
    // numbers an added key.
    c.execScript(QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM %3 ORDER BY rowid").arg(holding, colList, qt));
    // Dropping and creating under the same name (rather than renaming a copy) leaves the views
    // that read the table untouched.
    c.execScript(QStringLiteral("DROP TABLE %1").arg(qt));
    c.execScript(QStringLiteral("CREATE TABLE %1 (%2)").arg(qt, defs.join(QStringLiteral(", "))));
    c.execScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM temp.%3 ORDER BY rowid").arg(qt, colList, holding));
    c.execScript(QStringLiteral("DROP TABLE temp.%1").arg(holding));
    // The indexes and triggers went with the DROP, and their saved SQL recreates them on the new
    // table.
    for (const QString& sql : indexes)
        c.execScript(sql);
    for (const QString& sql : triggers)
        c.execScript(sql);
    // Copying the rows back sets the counter only to the highest key. Taking the max with the
    // saved value keeps a higher old counter: a saved 120 with a highest key of 100 stays 120, so
    // the numbers 101 to 120 are not reused. When the UPDATE finds no counter row, as with an
    // empty table, one is inserted.
    if (sequence.isValid() && !sequence.isNull()) {
        if (c.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"), {table, sequence}) == 0)
            c.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), {table, sequence});
    }
    tx.commit();
}

} // namespace orv::db::upgrade
