/*
 * Both lists are read-only queries passed to lists::queryGrid with a Turkish title, and
 * surnameClashSql also returns the clash query as text on its own.
 */
#include "checks/BlockList.h"

#include "db/Connection.h"
#include "lists/QueryGrid.h"

namespace orv::checks {

grid::GridTable blockList(db::Connection& conn)
{
    // Under standard SQL grouping, rows with a null ADA form one group of their own, and
    // COUNT(PARSEL) skips null parcel numbers, so such rows do not add to PARSEL_ADEDI.
    return lists::queryGrid(conn, QStringLiteral("Ada Listesi"),
                            QStringLiteral("SELECT PARSEL.ADA, COUNT(PARSEL.PARSEL) AS PARSEL_ADEDI FROM PARSEL"
                                           " GROUP BY PARSEL.ADA ORDER BY PARSEL.ADA"));
}

QString surnameClashSql()
{
    // Every recorded official is joined on its own; a missing one simply joins nothing.
    return QStringLiteral("SELECT DISTINCT P.ADA, P.PARSEL FROM PARSEL P"
                          " INNER JOIN MALIK M ON M.PARSEL_ID = P.ID"
                          " INNER JOIN KISI O ON O.KISI_ID = M.KISI_ID"
                          " INNER JOIN KISI G ON G.KISI_ID IN (P.MUHTAR, P.BKISI1, P.BKISI2, P.BKISI3)"
                          " WHERE TRIM(COALESCE(O.SOYAD, '')) NOT IN ('', '.')"
                          " AND TR_UPPER(TRIM(O.SOYAD)) = TR_UPPER(TRIM(G.SOYAD))"
                          " ORDER BY P.ADA, P.PARSEL");
}

grid::GridTable surnameClashes(db::Connection& conn)
{
    return lists::queryGrid(conn, QStringLiteral("Maliklerle Bilirkişi/muhtar Soyadı Çakışanlar"), surnameClashSql());
}

} // namespace orv::checks
