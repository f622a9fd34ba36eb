/*
 * Builds the parcel query's SQL text and its bound values from the filled criteria, builds the
 * fixed query for owner rows without a share, and runs either one into a grid table. It also reads
 * the criteria panel's pick lists. The owner pick list and the owner criterion both use
 * personTextSql, so a name picked from the list compares equal to the text the query composes.
 */
#include "checks/ParcelQuery.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "lists/QueryGrid.h"

namespace orv::checks {

bool ParcelQueryCriteria::isEmpty() const
{
    return !ada && !parsel && pafta.isEmpty() && mevkii.isEmpty() && nitelik.isEmpty() && edinim.isEmpty() &&
           tespit.isEmpty() && !malik;
}

// Each part is wrapped in COALESCE because SQL's || gives NULL when any operand is NULL; without
// it, one missing birth date would blank the whole text. QString::arg fills every %1 with the
// alias.
QString personTextSql(const QString& a)
{
    return QStringLiteral("COALESCE(%1.AD, '') || ' ' || COALESCE(%1.SOYAD, '') || ' ' || COALESCE(%1.BABAAD, '')"
                          " || ' ' || COALESCE(%1.DOGUM_TRH, '')")
        .arg(a);
}

SqlWithParams parcelQuerySql(const ParcelQueryCriteria& c)
{
    SqlWithParams q;
    // The YERLESIM subquery takes its first row by ID, and ON 1 = 1 attaches it to every result
    // row; when YERLESIM is empty, the three place columns come back NULL instead of dropping the
    // rows.
    q.sql = QStringLiteral(
        "SELECT Y.IL, Y.ILCE, Y.MAH_KOY, P.CILT, P.SAYFA, S.ADI AS MEVKII, N.ADI AS NITELIK, P.PAFTA, P.ADA, P.PARSEL,"
        " P.Ha, P.m, P.dm, K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH, KP.ADI AS PAY, T.ADI AS TESPIT, E.ADI AS EDINIM"
        // The parcels lead (CROSS JOIN keeps them the outer loop), walked in block and parcel order
        // on their index, so the first rows come without sorting every row first.
        " FROM PARSEL P CROSS JOIN MALIK M"
        " INNER JOIN KOD_NITELIK N ON N.ID = P.NITELIK"
        " INNER JOIN KOD_EDINIM E ON E.ID = P.EDINIM"
        " INNER JOIN KOD_TESPIT T ON T.ID = P.TESPIT"
        " INNER JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI"
        " INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
        " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
        " LEFT JOIN (SELECT IL, ILCE, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1) Y ON 1 = 1");
    // The CROSS JOIN has no ON clause, so this condition is the owner-to-parcel join and is always
    // present, even when no criterion is filled.
    QStringList where{QStringLiteral("M.PARSEL_ID = P.ID")};
    // The condition and its value are appended together, so the n-th ? lines up with the n-th
    // bound value. For example, ada 101 and nitelik "Tarla" give "M.PARSEL_ID = P.ID AND P.ADA = ?
    // AND N.ADI = ?" with values [101, "Tarla"].
    const auto add = [&](const QString& condition, const QVariant& value) {
        where << condition;
        q.params << value;
    };
    if (c.ada)
        add(QStringLiteral("P.ADA = ?"), *c.ada);
    if (c.parsel)
        add(QStringLiteral("P.PARSEL = ?"), *c.parsel);
    if (!c.pafta.isEmpty())
        add(QStringLiteral("P.PAFTA = ?"), c.pafta);
    if (!c.mevkii.isEmpty())
        add(QStringLiteral("S.ADI = ?"), c.mevkii);
    if (!c.nitelik.isEmpty())
        add(QStringLiteral("N.ADI = ?"), c.nitelik);
    if (!c.edinim.isEmpty())
        add(QStringLiteral("E.ADI = ?"), c.edinim);
    if (!c.tespit.isEmpty())
        add(QStringLiteral("T.ADI = ?"), c.tespit);
    // Compares the whole composed person text, so the criterion must match all four parts and
    // their blanks exactly.
    if (c.malik)
        add(personTextSql(QStringLiteral("K")) + QStringLiteral(" = ?"), *c.malik);
    q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    q.sql += QStringLiteral(" ORDER BY P.ADA, P.PARSEL, M.ID");
    return q;
}

SqlWithParams emptySharesSql()
{
    // COALESCE counts a NULL share or group share as 0, so it is listed as empty.
    return {QStringLiteral("SELECT P.ADA, P.PARSEL, K.AD, K.SOYAD, K.BABAAD, M.PAY, M.VIST_PAY FROM MALIK M"
                           " INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
                           " WHERE COALESCE(M.PAY, 0) = 0 OR COALESCE(M.VIST_PAY, 0) = 0 ORDER BY P.ADA, P.PARSEL, M.ID"),
            {}};
}

grid::GridTable runParcelQuery(db::Connection& conn, const ParcelQueryCriteria& criteria)
{
    const SqlWithParams q = parcelQuerySql(criteria);
    return lists::queryGrid(conn, QStringLiteral("Parsel Sorgulama"), q.sql, q.params);
}

grid::GridTable emptyShares(db::Connection& conn)
{
    const SqlWithParams q = emptySharesSql();
    return lists::queryGrid(conn, QStringLiteral("Hissesi Boş Olanlar"), q.sql, q.params);
}

PickLists readPickLists(db::Connection& conn)
{
    PickLists p;
    // Appends column 0 of each result row to the given list, in the order the statement returns
    // them.
    const auto read = [&conn](const QString& sql, QStringList& out) {
        conn.forEach(sql, {}, [&](db::Statement& st) { out << st.text(0); });
    };
    // DISTINCT lists each sheet once and leaves out NULL and empty sheets.
    read(QStringLiteral("SELECT DISTINCT PAFTA FROM PARSEL WHERE PAFTA IS NOT NULL AND PAFTA <> '' ORDER BY PAFTA COLLATE TR"),
         p.pafta);
    read(QStringLiteral("SELECT ADI FROM SOKAK_MEVKI WHERE ADI IS NOT NULL ORDER BY ADI COLLATE TR"), p.mevkii);
    read(QStringLiteral("SELECT ADI FROM KOD_NITELIK WHERE ADI IS NOT NULL ORDER BY ADI COLLATE TR"), p.nitelik);
    // Acquisition and determination names follow their code order, not the alphabet.
    read(QStringLiteral("SELECT ADI FROM KOD_EDINIM WHERE ADI IS NOT NULL ORDER BY ID"), p.edinim);
    read(QStringLiteral("SELECT ADI FROM KOD_TESPIT WHERE ADI IS NOT NULL ORDER BY ID"), p.tespit);
    // There is no DISTINCT here, so two persons with the same text give two entries; KISI_ID keeps
    // their order fixed.
    read(QStringLiteral("SELECT ") + personTextSql(QStringLiteral("K")) +
             QStringLiteral(" FROM KISI K ORDER BY K.AD COLLATE TR, K.SOYAD COLLATE TR, K.BABAAD COLLATE TR, K.KISI_ID"),
         p.malik);
    return p;
}

} // namespace orv::checks
