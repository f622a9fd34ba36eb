/*
 * Computes the project's figures with separate count and sum statements and turns them into
 * caption, value and share texts. Sums of areas and fees are rounded half to even to the hundredth
 * before they are shown. computeStatistics also sorts parcels into three owner-count classes, each
 * split into titled and untitled. ProjectStatistics::text renders the same lines as plain text,
 * one per line.
 */
#include "checks/ProjectStatistics.h"

#include "common/NumberFormat.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::checks {

namespace {

qint64 count(db::Connection& conn, const QString& sql)
{
    // Reads the statement's single value as a 64-bit count.
    return conn.scalar(sql).toLongLong();
}

// A sum of square metres or fees to the hundredth (the sum of many two-decimal values carries
// binary noise in its last digits).
double hundredths(double sum)
{
    return rounding::roundHalfEven(sum, 2);
}

// A sum as the window shows an area: "0" when empty or not above 0.
QString areaText(double sum)
{
    // For example, a sum of 0.004 rounds to 0.00 and shows "0", as does a negative sum.
    return hundredths(sum) > 0 ? numbers::formatGeneral(hundredths(sum)) : QStringLiteral("0");
}

} // namespace

QString percentText(double part, double whole)
{
    // A zero base would divide by zero, so it gives "%0" instead.
    if (whole == 0)
        return QStringLiteral("%0");
    // For example, part 25 and whole 200 give 12.5, shown as "% " followed by 12.5 in the general
    // number format.
    return QStringLiteral("% ") + numbers::formatGeneral(rounding::roundHalfEven(part * 100.0 / whole, 2));
}

ProjectStatistics computeStatistics(db::Connection& conn)
{
    ProjectStatistics s;
    const qint64 blocks = count(conn, QStringLiteral("SELECT COUNT(DISTINCT ADA) FROM PARSEL"));
    // Counts distinct block and parcel pairs, so a parcel entered twice counts once.
    const qint64 parcels =
        count(conn, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ADA, PARSEL FROM PARSEL) D"));
    const double totalArea = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(YUZOLCUM), 0) FROM PARSEL")).toDouble();

    // The parcels with at least one minutes page, each once.
    qint64 prepared = 0;
    double preparedArea = 0, preparedFees = 0;
    // EXISTS counts a parcel with several minutes pages only once. The aggregate returns one row,
    // so the callback runs once.
    conn.forEach(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(P.YUZOLCUM), 0), COALESCE(SUM(P.TUTAR), 0) FROM PARSEL P"
                                " WHERE EXISTS (SELECT 1 FROM PARSEL_TUTANAK T WHERE T.PARSEL_ID = P.ID)"),
                 {}, [&](db::Statement& st) {
                     prepared = st.int64(0);
                     preparedArea = st.real(1);
                     preparedFees = st.real(2);
                 });
    const QString totalAreaText = areaText(totalArea);

    s.lines.push_back({QStringLiteral("Projedeki Toplam Ada Adedi"), QString::number(blocks), {}});
    s.lines.push_back({QStringLiteral("Projedeki Toplam Parsel Adedi"), QString::number(parcels), {}});
    s.lines.push_back({QStringLiteral("Projedeki Parsellerin Toplam Yüzölçümü "), totalAreaText, {}});
    s.lines.push_back({QStringLiteral("Tutanağı Hazırlanan Toplam Parsel Adedi"), QString::number(prepared),
                       percentText(static_cast<double>(prepared), static_cast<double>(parcels))});
    // A negative prepared area counts as 0. When the total area is shown as "0", the base passed
    // is 0, so the share reads "%0" instead of a percentage of a near-zero total.
    s.lines.push_back({QStringLiteral("Tutanağı Hazırlanan Parsellerin Toplam Yüzölçümü"), areaText(preparedArea),
                       percentText(preparedArea > 0 ? preparedArea : 0, totalAreaText == QLatin1String("0") ? 0 : totalArea)});
    // The fee sum is rounded but not held to "0" like areas, so a negative sum shows as such.
    s.lines.push_back({QStringLiteral("Tutanağı Hazırlanan Parsellerin Toplam Harç Miktarı"),
                       numbers::formatGeneral(hundredths(preparedFees)) + QStringLiteral(" YTL"), {}});
    s.lines.push_back({QStringLiteral("Taşınmazı Olan Toplam Kişi Sayısı"),
                       QString::number(count(conn, QStringLiteral("SELECT COUNT(DISTINCT KISI_ID) FROM MALIK"))), {}});
    s.lines.push_back({QStringLiteral("Toplam Taşınmazlara Açılan Dava Dosya Sayısı"),
                       QString::number(count(conn, QStringLiteral("SELECT COUNT(DISTINCT DOSYA_NO) FROM DAVA"))), {}});
    s.lines.push_back({QStringLiteral("Toplam Davalı Parsel Sayısı"),
                       QString::number(count(conn, QStringLiteral("SELECT COUNT(DISTINCT PARSEL_ID) FROM DAVA"))), {}});

    s.ownerClasses = {{QStringLiteral("1-5 Malikli Parsel Sayısı")},
                      {QStringLiteral("6-15 Malikli Parsel Sayısı")},
                      {QStringLiteral("15'ten Fazla Malikli Parsel Sayısı")}};
    // Counts the owner rows of each parcel and maps 1–5 to class 0, 6–15 to class 1 and more than
    // 15 to class 2; a parcel with 7 owner rows falls in class 1. A NULL TESPIT fails "= 1", so
    // that parcel counts as untitled. Parcels without owner rows are in no class.
    conn.forEach(QStringLiteral("SELECT CASE WHEN O.N <= 5 THEN 0 WHEN O.N <= 15 THEN 1 ELSE 2 END AS SINIF,"
                                " SUM(CASE WHEN P.TESPIT = 1 THEN 1 ELSE 0 END), SUM(CASE WHEN P.TESPIT = 1 THEN 0 ELSE 1 END)"
                                " FROM (SELECT PARSEL_ID, COUNT(*) AS N FROM MALIK GROUP BY PARSEL_ID) O"
                                " INNER JOIN PARSEL P ON P.ID = O.PARSEL_ID GROUP BY SINIF"),
                 {}, [&](db::Statement& st) {
                     // SINIF is only 0, 1 or 2, which matches the three entries set above. A class
                     // with no parcels returns no row and keeps its zero counts.
                     OwnerClassLine& line = s.ownerClasses.at(static_cast<size_t>(st.int64(0)));
                     line.titled = st.int64(1);
                     line.untitled = st.int64(2);
                 });
    return s;
}

QString ProjectStatistics::text() const
{
    QString out = QStringLiteral("Proje İstatistikleri\n");
    for (const StatisticsLine& l : lines) {
        // Trimming drops the trailing blank in the total-area caption.
        out += l.caption.trimmed() + QStringLiteral(": ") + l.value;
        if (!l.share.isEmpty())
            out += QStringLiteral("  ") + l.share;
        out += QLatin1Char('\n');
    }
    for (const OwnerClassLine& c : ownerClasses)
        out += QStringLiteral("%1: TAPULU %2, SENETSİZ %3\n").arg(c.caption).arg(c.titled).arg(c.untitled);
    return out;
}

} // namespace orv::checks
