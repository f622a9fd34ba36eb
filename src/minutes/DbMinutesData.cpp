/*
 * Backs the minutes source with the project database for one parcel. Every table name goes through
 * knownTable before it reaches SQL, so only a schema table that the open file has can be named.
 * rowsOf picks one of four queries by table, reads all columns and rows into maps keyed by
 * upper-case name, and caches them; currentValue and columnValues then read that cache through
 * columnOf. The person, user and heir queries share one column list and sex join, so personFrom
 * reads the same six leading columns from each result.
 */
#include "minutes/DbMinutesData.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <stdexcept>

namespace orv::minutes {
namespace {

// Table names reach SQL only as the declared name of a schema table present in the file.
std::optional<QString> knownTable(db::Connection& c, const QString& name)
{
    // The schema's own declared name is returned instead of the caller's text, and that name is
    // what gets quoted into SQL. A name missing from the schema or from the file gives nullopt.
    const db::TableDef* def = db::schema::table(name);
    if (!def || !c.hasTable(def->name))
        return std::nullopt;
    return def->name;
}

// Reads six consecutive columns starting at first, in the order of kPersonColumns. Every query
// here puts them at column 0, and heirs reads its kinship word right after them at column 6.
PersonInfo personFrom(db::Statement& st, int first)
{
    PersonInfo p;
    p.id = st.value(first);
    p.babaAd = st.text(first + 1);
    p.yakinlik = st.text(first + 2);
    p.ad = st.text(first + 3);
    p.soyad = st.text(first + 4);
    p.tcKimlikNo = st.text(first + 5);
    return p;
}

// KISI joined with the relationship word of the person's sex, as the person lists describe one.
const char* const kPersonColumns = "k.KISI_ID, k.BABAAD, c.YAKINLIK, k.AD, k.SOYAD, k.TC_KIMLIK_NO";
// KOD_CINSIYET may hold several rows for one sex. Grouping and taking MIN(YAKINLIK) leaves one
// word per sex, so the LEFT JOIN never repeats a person. A person whose sex has no code row still
// appears, with a null word.
const char* const kSexJoin = "LEFT JOIN (SELECT CINSIYET, MIN(YAKINLIK) AS YAKINLIK FROM KOD_CINSIYET "
                             "GROUP BY CINSIYET) c ON c.CINSIYET = k.CINSIYET";

} // namespace

DbMinutesData::DbMinutesData(db::Connection& connection, const QVariant& parcelId)
    : m_connection(connection), m_parcelId(parcelId)
{
}

bool DbMinutesData::hasTable(const QString& table) const
{
    return knownTable(m_connection, table).has_value();
}

const DbMinutesData::Rows& DbMinutesData::rowsOf(const QString& table) const
{
    // The key is upper-cased, so "parsel" and "PARSEL" share one cache entry. A cached table is
    // returned without querying again, so its rows stay as first read for the life of this source.
    const QString key = table.toUpper();
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    // An unknown table throws instead of giving empty rows, so rowsOf agrees with hasTable on
    // which tables exist.
    const std::optional<QString> name = knownTable(m_connection, table);
    if (!name)
        throw std::runtime_error("no such table");
    const QString q = db::schema::quoted(*name);
    QString sql;
    QVariantList params;
    // The comparison is made against the schema name, ignoring case. PARSEL gives the single
    // parcel row, with the names of its nature and street codes added as NITELIKAD and SOKAKAD.
    if (name->compare(QLatin1String("PARSEL"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT p.*, n.ADI AS NITELIKAD, s.ADI AS SOKAKAD FROM PARSEL p "
                             "LEFT JOIN KOD_NITELIK n ON n.ID = p.NITELIK "
                             "LEFT JOIN SOKAK_MEVKI s ON s.ID = p.SOKAK_MEVKI WHERE p.ID = ?");
        params << m_parcelId;
    } else if (name->compare(QLatin1String("MIRASCILAR"), Qt::CaseInsensitive) == 0) {
        // The subquery takes the parcel's OLU row with the lowest ID, so only that deceased's
        // heirs are listed. With no OLU row the subquery is null, MURIS_ID = NULL matches nothing,
        // and the table reads as empty.
        sql = QStringLiteral("SELECT * FROM MIRASCILAR WHERE MURIS_ID = (SELECT ID FROM OLU WHERE PARSEL_ID = ? "
                             "ORDER BY ID LIMIT 1) ORDER BY rowid");
        params << m_parcelId;
    } else if (m_connection.columnExists(*name, QStringLiteral("PARSEL_ID"))) {
        sql = QStringLiteral("SELECT * FROM %1 WHERE PARSEL_ID = ? ORDER BY rowid").arg(q);
        params << m_parcelId;
    } else {
        sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(q);
    }
    Rows rows;
    db::Statement st(m_connection, sql);
    st.bindAll(params);
    // Column names come from the statement even when no row is returned, so columnOf can still
    // tell a missing column from an empty table.
    for (int i = 0; i < st.columnCount(); ++i)
        rows.columns << st.columnName(i).toUpper();
    while (st.step()) {
        QVariantMap row;
        for (int i = 0; i < rows.columns.size(); ++i)
            row.insert(rows.columns[i], st.value(i));
        rows.rows.append(row);
    }
    // Stores the rows under the upper-case key and returns the stored copy, so the next call for
    // this table is served from the cache.
    return *m_cache.insert(key, rows);
}

QString DbMinutesData::columnOf(const Rows& rows, const QString& table, const QString& field) const
{
    // Matching is case-insensitive through upper-casing, to fit the upper-case column list: field
    // "ada_no" finds column "ADA_NO".
    const QString col = field.toUpper();
    if (!rows.columns.contains(col))
        throw std::runtime_error(QStringLiteral("%1 has no column %2").arg(table, field).toStdString());
    return col;
}

QVariant DbMinutesData::currentValue(const QString& table, const QString& field) const
{
    const Rows& rows = rowsOf(table);
    const QString col = columnOf(rows, table, field);
    // An empty table gives a null QVariant rather than an error, but a column the table lacks
    // throws even when there are no rows.
    return rows.rows.isEmpty() ? QVariant() : rows.rows.first().value(col);
}

QVariantList DbMinutesData::columnValues(const QString& table, const QString& field) const
{
    const Rows& rows = rowsOf(table);
    const QString col = columnOf(rows, table, field);
    QVariantList out;
    for (const QVariantMap& row : rows.rows)
        out.append(row.value(col));
    return out;
}

std::optional<PersonInfo> DbMinutesData::person(const QVariant& kisiId) const
{
    // A null id is answered without a query.
    if (kisiId.isNull())
        return std::nullopt;
    db::Statement st(m_connection, QStringLiteral("SELECT %1 FROM KISI k %2 WHERE k.KISI_ID = ?")
                                       .arg(QLatin1String(kPersonColumns), QLatin1String(kSexJoin)));
    st.bind(1, kisiId);
    if (!st.step())
        return std::nullopt;
    return personFrom(st, 0);
}

QList<PersonInfo> DbMinutesData::users() const
{
    QList<PersonInfo> out;
    db::Statement st(m_connection, QStringLiteral("SELECT %1 FROM MALIK m JOIN KISI k ON k.KISI_ID = m.KISI_ID %2 "
                                                  "WHERE m.PARSEL_ID = ? ORDER BY m.rowid")
                                       .arg(QLatin1String(kPersonColumns), QLatin1String(kSexJoin)));
    st.bind(1, m_parcelId);
    while (st.step())
        out.append(personFrom(st, 0));
    return out;
}

QList<HeirInfo> DbMinutesData::heirs() const
{
    QList<HeirInfo> out;
    db::Statement st(m_connection,
                     QStringLiteral("SELECT %1, y.ADI FROM MIRASCILAR h JOIN KISI k ON k.KISI_ID = h.KISI_ID %2 "
                                    "LEFT JOIN KOD_YAKINLIK y ON y.ID = h.YAKINLIK "
                                    "WHERE h.MURIS_ID = (SELECT ID FROM OLU WHERE PARSEL_ID = ? ORDER BY ID LIMIT 1) "
                                    "ORDER BY h.rowid")
                         .arg(QLatin1String(kPersonColumns), QLatin1String(kSexJoin)));
    st.bind(1, m_parcelId);
    while (st.step())
        out.append({personFrom(st, 0), st.text(6)});
    return out;
}

QList<KeywordDef> DbMinutesData::keywords() const
{
    QList<KeywordDef> out;
    // KEY and Table are double-quoted because both are SQL keywords.
    db::Statement st(m_connection, QStringLiteral("SELECT \"KEY\", Tip, \"Table\", Field FROM KOD_RAPOR ORDER BY rowid"));
    while (st.step())
        out.append({st.text(0), st.text(1), st.text(2), st.text(3)});
    return out;
}

QStringList DbMinutesData::declarations() const
{
    QStringList out;
    // GROUP BY keeps each text once, and MIN(rowid) orders texts by where they first appear: rows
    // "A", "B", "A" give "A", "B". Null and empty texts are skipped.
    db::Statement st(m_connection, QStringLiteral("SELECT BEYANLAR FROM HAKLAR WHERE PARSEL_ID = ? "
                                                  "AND BEYANLAR IS NOT NULL AND BEYANLAR <> '' "
                                                  "GROUP BY BEYANLAR ORDER BY MIN(rowid)"));
    st.bind(1, m_parcelId);
    while (st.step())
        out.append(st.text(0));
    return out;
}

} // namespace orv::minutes
