/*
 * Builds the SQL of the survey folder and of the owner card index, and fills a grid with the
 * survey folder rows. surveyFolderSql produces one row per parcel, with area and nature blanked
 * for parcels that have any DAVA row. surveyFolderGrid binds the chosen block numbers to its
 * placeholders in order.
 */
#include "deeds/SurveyFolder.h"

#include "db/Connection.h"
#include "db/Statement.h"


namespace orv::deeds {

QString surveyFolderSql(int blockCount)
{
    // Each CASE tests DAVA on its own, so a disputed parcel keeps its page, block, parcel and
    // sheet but returns NULL for the other four columns. The LEFT JOIN keeps parcels that have no
    // nature code.
    QString sql = QStringLiteral(
        "SELECT P.SAYFA, P.ADA, P.PARSEL, P.PAFTA,"
        " CASE WHEN EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) THEN NULL ELSE P.Ha END AS HA,"
        " CASE WHEN EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) THEN NULL ELSE P.m END AS M,"
        " CASE WHEN EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) THEN NULL ELSE P.dm END AS DM,"
        " CASE WHEN EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) THEN NULL ELSE N.ADI END AS NITELIK"
        " FROM PARSEL P LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK");
    // One placeholder is written per block, so 3 gives " WHERE P.ADA IN (?,?,?)". A count of 0
    // adds no filter, and every parcel is returned.
    if (blockCount > 0) {
        QStringList marks;
        for (int i = 0; i < blockCount; ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral(" WHERE P.ADA IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    return sql + QStringLiteral(" ORDER BY P.ADA, P.PARSEL, P.ID");
}

grid::GridTable surveyFolderGrid(db::Connection& c, const QList<int>& blocks)
{
    grid::GridTable g(QStringLiteral("Fen Klasörü"), {});
    for (const char* t : {"Kütük Sıra No", "Ada", "Parsel No", "Pafta", "ha", "m²", "dm²", "Cinsi"})
        g.addColumn(QString::fromUtf8(t));
    QVariantList params;
    for (int b : blocks)
        params << b;
    // The parameter list is built from the same block list, so its length matches the placeholder
    // count.
    c.forEach(surveyFolderSql(int(blocks.size())), params, [&](db::Statement& s) {
        QVariantList r;
        // Eight values are read, one per column added above and in the SELECT's order.
        for (int i = 0; i < 8; ++i)
            r << s.value(i);
        g.addRow(r);
    });
    return g;
}

QString cardIndexSql()
{
    // The INNER JOINs drop owner rows that lack a parcel or a person. TRIM around the joined
    // identity number and name removes the space left when either one is missing.
    return QStringLiteral(
        "SELECT K.KISI_ID, TRIM(COALESCE(K.TC_KIMLIK_NO, '') || ' ' || COALESCE(K.AD, '')) AS TCAD, K.SOYAD, K.BABAAD,"
        " K.DOGUM_TRH, P.ADA, P.PARSEL, P.SAYFA, P.CILT, S.ADI AS MEVKII, P.PAFTA, N.ADI AS NITELIK, P.YUZOLCUM,"
        " KP.ADI AS PAY"
        " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
        " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK"
        " LEFT JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI"
        " WHERE NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID)"
        " ORDER BY K.AD COLLATE TR, K.SOYAD COLLATE TR, K.BABAAD COLLATE TR, K.KISI_ID, P.ADA, P.PARSEL, M.ID");
}

} // namespace orv::deeds
