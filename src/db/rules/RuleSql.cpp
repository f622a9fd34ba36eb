/*
 * Implements the SQL helpers the record rules call, each taking the open Connection and binding
 * every value. The lookups for the lock, a decedent's parcel and whether a person is still named
 * only read. cleanUndocumented deletes a person's undocumented rows through personStillNamed only
 * when no naming row is left, and addCompanionRow inserts at most one row per parcel and person.
 * deleteParcelWithRows removes a parcel and the rows of every table listed by parcelRowTables in
 * one transaction.
 */
#include "db/rules/RuleSql.h"

#include "db/Connection.h"
#include "db/Schema.h"

namespace orv::db::rules {

QString lockMessage()
{
    return QStringLiteral("Bu Parselin Tutanağı Hazırlandı ve Parsel Kilitlendi!.\nDeğişiklik yapamazsınız!!!");
}

bool isSet(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toDouble() != 0.0;
}

bool parcelLocked(Connection& c, const QVariant& parcelId)
{
    if (!isSet(parcelId))
        return false;
    const QVariant v = c.scalar(QStringLiteral("SELECT KILITLI FROM PARSEL WHERE ID = ?"), {parcelId});
    // A NULL KILITLI, or a parcel that is not found, reads as unlocked.
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}

QVariant parcelOfDecedent(Connection& c, const QVariant& decedentId)
{
    if (!isSet(decedentId))
        return {};
    return c.scalar(QStringLiteral("SELECT PARSEL_ID FROM OLU WHERE ID = ?"), {decedentId});
}

bool personStillNamed(Connection& c, const QVariant& parcelId, const QVariant& personId, const QString& exceptTable,
                      const QVariant& exceptId)
{
    static const std::pair<const char*, const char*> kNaming[] = {
        {"MALIK", "KISI_ID"}, {"HIBE", "EDEN_KISI_ID"}, {"SATIS", "SATAN_KISI_ID"}, {"OLU", "KISI_ID"}};
    for (const auto& [table, column] : kNaming) {
        // The excepted table is matched without case, and only that table's query skips the
        // excepted row: with "malik" and id 9, MALIK row 9 is ignored while the other tables are
        // checked whole.
        const bool same = exceptTable.compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE PARSEL_ID = ? AND %2 = ?%3 LIMIT 1")
                                .arg(QLatin1String(table), QLatin1String(column),
                                     same ? QStringLiteral(" AND ID <> ?") : QString());
        QVariantList params{parcelId, personId};
        if (same)
            params << exceptId;
        if (c.scalar(sql, params).isValid())
            return true;
    }
    return false;
}

int cleanUndocumented(Connection& c, const QVariant& parcelId, const QVariant& personId, const QString& exceptTable,
                      const QVariant& exceptId)
{
    // An unset parcel or a missing person removes nothing and returns 0.
    if (!isSet(parcelId) || personId.isNull() || !personId.isValid())
        return 0;
    if (personStillNamed(c, parcelId, personId, exceptTable, exceptId))
        return 0;
    return c.execute(QStringLiteral("DELETE FROM BELGESIZ WHERE KISI_ID = ? AND PARSEL_ID = ?"), {personId, parcelId});
}

bool addCompanionRow(Connection& c, const QString& table, const QVariant& parcelId, const QVariant& personId,
                     const QVariant& pay)
{
    static const QStringList kAllowed{QStringLiteral("VERGILI"), QStringLiteral("EMLAK_BEYANI"), QStringLiteral("BELGESIZ")};
    // The table name is spliced into the SQL, so only the three listed names pass; any other name,
    // an unset parcel or a missing person returns false without a query.
    if (!kAllowed.contains(table) || !isSet(parcelId) || personId.isNull() || !personId.isValid())
        return false;
    if (c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE PARSEL_ID = ? AND KISI_ID = ? LIMIT 1").arg(table),
                 {parcelId, personId})
            .isValid())
        return false;
    if (table == QLatin1String("BELGESIZ"))
        c.execute(QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (?, ?, ?)"),
                  {parcelId, personId, pay});
    else
        c.execute(QStringLiteral("INSERT INTO %1 (PARSEL_ID, KISI_ID) VALUES (?, ?)").arg(table), {parcelId, personId});
    return true;
}

const QStringList& parcelRowTables()
{
    // Built once on first use from the schema and kept for the rest of the run: every table with a
    // PARSEL_ID column except PARSEL itself.
    static const QStringList tables = [] {
        QStringList out;
        for (const TableDef& t : schema::tables())
            if (t.name != QLatin1String("PARSEL") && t.column(QStringLiteral("PARSEL_ID")))
                out << t.name;
        return out;
    }();
    return tables;
}

void deleteParcelWithRows(Connection& c, const QVariant& parcelId)
{
    Transaction tx(c);
    // Heirs hang under the parcel's decedents; register owners under the parcel's register page.
    c.execute(QStringLiteral("DELETE FROM MIRASCILAR WHERE MURIS_ID IN (SELECT ID FROM OLU WHERE PARSEL_ID = ?)"),
              {parcelId});
    // Register owner tables may be absent from the database, so each is checked first; their
    // KUTUK_ID is matched against the parcel id.
    for (const char* t : {"MALIK_B", "MALIK_K"})
        if (c.hasTable(QLatin1String(t)))
            c.execute(QStringLiteral("DELETE FROM %1 WHERE KUTUK_ID = ?").arg(QLatin1String(t)), {parcelId});
    for (const QString& t : parcelRowTables())
        if (c.hasTable(t))
            c.execute(QStringLiteral("DELETE FROM %1 WHERE PARSEL_ID = ?").arg(t), {parcelId});
    // The parcel row goes last, after every row that names it, and the commit follows only once
    // all deletes have run.
    c.execute(QStringLiteral("DELETE FROM PARSEL WHERE ID = ?"), {parcelId});
    tx.commit();
}

} // namespace orv::db::rules
