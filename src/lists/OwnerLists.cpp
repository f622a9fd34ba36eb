/*
 * Builds the owner-list grids, each from a fixed statement handed to columnsGrid with its own
 * static column list, plus the helpers their screens use to search grids already built. View names
 * arrive from callers and are checked against two fixed names before being pasted into the SQL,
 * while the person id is passed as a bound parameter wherever one is used. The parcel statements
 * share kCodeJoins to turn the parcel's code ids into names. findPerson searches by column titles
 * and rowOfPerson by a KISI_ID column, such as kPersonIdColumn of personsGrid.
 */
#include "lists/OwnerLists.h"

#include "common/TurkishText.h"
#include "db/Connection.h"

#include <stdexcept>

namespace orv::lists {
namespace {

// The field is read as Latin-1 and the title as UTF-8, so Turkish titles keep their letters; the
// group heading is left empty.
ListColumn col(const char* field, const char* title, grid::ColumnType type = grid::ColumnType::Text)
{
    return {QString::fromLatin1(field), QString::fromUtf8(title), {}, type};
}

// Short aliases used by the column tables below.
constexpr grid::ColumnType I = grid::ColumnType::Integer;
constexpr grid::ColumnType F = grid::ColumnType::Float;

// Left joins on the parcel's code fields, so a parcel with an empty or unmatched code still
// appears, with a null name; the statements using it must alias the parcel table P and place it at
// %1.
const char* const kCodeJoins =
    " LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI"
    " LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT LEFT JOIN KOD_EDINIM KE ON KE.ID = P.EDINIM";

// Both sides are upper-cased by Turkish rules before the prefix test, so case does not matter;
// only the typed text is trimmed, and an empty typed text matches any value.
bool startsWithFolded(const QVariant& value, const QString& typed)
{
    return turkish::toUpper(value.toString()).startsWith(turkish::toUpper(typed.trimmed()));
}

} // namespace

// Accepts the English word, the ASCII Turkish word or the enum's number, after trimming and
// lower-casing; e.g. " Davali " gives Disputed, "3" gives nullopt.
std::optional<ParcelFilter> parcelFilterByName(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("all") || w == QLatin1String("tum") || w == QLatin1String("0"))
        return ParcelFilter::All;
    if (w == QLatin1String("disputed") || w == QLatin1String("davali") || w == QLatin1String("1"))
        return ParcelFilter::Disputed;
    if (w == QLatin1String("undisputed") || w == QLatin1String("davasiz") || w == QLatin1String("2"))
        return ParcelFilter::Undisputed;
    return std::nullopt;
}

// The view name is pasted into the statement, so only the two known person views pass. KISI_ID as
// the last sort key gives namesakes a fixed order, and it must stay fifth, since kPersonIdColumn
// is 4.
grid::GridTable personsGrid(db::Connection& connection, const QString& personView)
{
    if (personView != QLatin1String("LISTE_MALIK") && personView != QLatin1String("LISTE_MALIK2"))
        throw std::invalid_argument("unknown person view");
    static const std::vector<ListColumn> columns = {col("AD", "Adı"), col("SOYAD", "Soyadı"), col("BABAAD", "Baba Adı"),
                                                    col("DOGUM_TRH", "Doğum Tarihi"), col("KISI_ID", "KISI_ID", I)};
    return columnsGrid(connection, QStringLiteral("Malik Listesi"),
                       QStringLiteral("SELECT AD, SOYAD, BABAAD, DOGUM_TRH, KISI_ID FROM %1"
                                      " ORDER BY SOYAD COLLATE TR, AD COLLATE TR, BABAAD COLLATE TR, KISI_ID")
                           .arg(personView),
                       columns);
}

// One row per owner row of the person, so two shares in one parcel give two rows, ordered by M.ID.
// The undocumented amount is parcel total × share value × group share, a missing group share
// counting as 1, rounded to two places: total 100, share 0.5, no group share gives 50. A share
// code with no match leaves PAY and the amount null.
grid::GridTable ownerParcelsGrid(db::Connection& connection, const QVariant& kisiId)
{
    static const std::vector<ListColumn> columns = {
        col("ADA", "Ada", I),         col("PARSEL", "Parsel", I), col("PAY", "Pay"),         col("PAFTA", "Pafta"),
        col("NITELIK", "Nitelik"),    col("MEVKII", "Mevkii"),    col("YUZOLCUM", "Yüzölçüm", F),
        col("TESPIT", "Tespit"),      col("EDINIM", "Edinim"),    col("BELGESIZ_TOPLAM", "Belgesiz", F)};
    return columnsGrid(connection, QStringLiteral("Malik Parselleri"),
                       QStringLiteral("SELECT P.ADA AS ADA, P.PARSEL AS PARSEL, KP.ADI AS PAY, P.PAFTA AS PAFTA,"
                                      " KN.ADI AS NITELIK, SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT,"
                                      " KE.ADI AS EDINIM,"
                                      " ROUNDHE(P.BELGESIZ_TOPLAM * KP.DEGER * COALESCE(VP.DEGER, 1), 2) AS BELGESIZ_TOPLAM"
                                      " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
                                      " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY%1"
                                      " WHERE M.KISI_ID = ? ORDER BY P.ADA, P.PARSEL, M.ID")
                           .arg(QString::fromLatin1(kCodeJoins)),
                       columns, {kisiId});
}

// Inner joins drop owner rows whose person or share code has no match, unlike ownerParcelsGrid;
// titles are the raw field names.
grid::GridTable allOwnersGrid(db::Connection& connection)
{
    static const std::vector<ListColumn> columns = {
        col("AD", "AD"),         col("SOYAD", "SOYAD"),        col("BABAAD", "BABAAD"),
        col("DOGUM_TRH", "DOGUM_TRH"), col("ADA", "ADA", I),   col("PARSEL", "PARSEL", I),
        col("PAY", "PAY"),       col("YUZOLCUM", "YUZOLCUM", F), col("HARCA_ESAS_DEGER", "HARCA_ESAS_DEGER", F),
        col("HARC_ORANI", "HARC_ORANI", F), col("TUTAR", "TUTAR", F)};
    return columnsGrid(connection, QStringLiteral("Tüm Malikler"),
                       QStringLiteral("SELECT K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD, K.DOGUM_TRH AS DOGUM_TRH,"
                                      " P.ADA AS ADA, P.PARSEL AS PARSEL, KP.ADI AS PAY, P.YUZOLCUM AS YUZOLCUM,"
                                      " P.HARCA_ESAS_DEGER AS HARCA_ESAS_DEGER, P.HARC_ORANI AS HARC_ORANI, P.TUTAR AS TUTAR"
                                      " FROM PARSEL P INNER JOIN MALIK M ON P.ID = M.PARSEL_ID"
                                      " INNER JOIN KISI K ON M.KISI_ID = K.KISI_ID"
                                      " INNER JOIN KOD_PAY KP ON M.PAY = KP.ID"
                                      " ORDER BY K.AD COLLATE TR, K.SOYAD COLLATE TR, K.BABAAD COLLATE TR, P.ADA, P.PARSEL"),
                       columns);
}

// Sums the view's HISSEMIKTARI for the person; COALESCE turns an empty result into 0 rather than
// null. The view name is checked for the same reason as in personsGrid.
double undocumentedTotal(db::Connection& connection, const QString& listView, const QVariant& kisiId)
{
    if (listView != QLatin1String("LISTE_BELGESIZ") && listView != QLatin1String("LISTE_BELGESIZ2"))
        throw std::invalid_argument("unknown undocumented view");
    return connection.scalar(QStringLiteral("SELECT COALESCE(SUM(HISSEMIKTARI), 0) FROM %1 WHERE KISI_ID = ?").arg(listView),
                             {kisiId})
        .toDouble();
}

// The last three columns carry the "Belgesiz" group heading for the two-row header; the others
// have none.
const std::vector<ListColumn>& undocumentedRowsColumns()
{
    static const std::vector<ListColumn> columns = {
        col("ADA", "Ada", I),       col("PARSEL", "Parsel", I), col("PAY", "Pay"),     col("VISTPAY", "V. İşt. Payı"),
        col("PAFTA", "Pafta"),      col("NITELIK", "Nitelik"),  col("MEVKII", "Mevkii"), col("YUZOLCUM", "Yüzölçüm", F),
        {QStringLiteral("BELGESIZ_SULU"), QStringLiteral("Sulu"), QStringLiteral("Belgesiz"), F},
        {QStringLiteral("BELGESIZ_KURU"), QStringLiteral("Kuru"), QStringLiteral("Belgesiz"), F},
        {QStringLiteral("HISSEMIKTARI"), QStringLiteral("Hisse Miktarı"), QStringLiteral("Belgesiz"), F}};
    return columns;
}

// SELECT * reads every view column, and columnsGrid keeps only the listed ones, leaving a listed
// field the view lacks empty.
grid::GridTable undocumentedRowsGrid(db::Connection& connection, const QString& listView, const QVariant& kisiId)
{
    if (listView != QLatin1String("LISTE_BELGESIZ") && listView != QLatin1String("LISTE_BELGESIZ2"))
        throw std::invalid_argument("unknown undocumented view");
    return columnsGrid(connection, QStringLiteral("Belgesiz Malikleri"),
                       QStringLiteral("SELECT * FROM %1 WHERE KISI_ID = ? ORDER BY ADA, PARSEL").arg(listView),
                       undocumentedRowsColumns(), {kisiId});
}

// Shows whatever rows LISTE_HISSE selects, ordered by block and parcel.
grid::GridTable sharedParcelsGrid(db::Connection& connection)
{
    static const std::vector<ListColumn> columns = {
        col("ADA", "Ada", I),     col("PARSEL", "Parsel", I), col("PAFTA", "Pafta"),       col("NITELIK", "Nitelik"),
        col("MEVKII", "Mevkii"),  col("AD", "Adı"),           col("SOYAD", "Soyadı"),      col("BABAAD", "Baba Adı"),
        col("DOGUM_TRH", "DOGUM_TRH"), col("PAY", "Pay"),     col("YUZOLCUM", "Yüzölçüm", F)};
    return columnsGrid(connection, QStringLiteral("Hisseli Malikler Listesi"),
                       QStringLiteral("SELECT ADA, PARSEL, PAFTA, NITELIK, MEVKII, AD, SOYAD, BABAAD, DOGUM_TRH, PAY,"
                                      " YUZOLCUM FROM LISTE_HISSE ORDER BY ADA, PARSEL"),
                       columns);
}

// Counts owner rows per block and parcel and keeps groups above three: a parcel with exactly 3
// rows is left out, one with 4 shows MalikSayisi 4.
grid::GridTable manyOwnersGrid(db::Connection& connection)
{
    static const std::vector<ListColumn> columns = {col("ADA", "ADA", I), col("PARSEL", "PARSEL", I),
                                                    col("MalikSayisi", "MalikSayisi", I)};
    return columnsGrid(connection, QStringLiteral("3'ten Fazla Maliği Olanlar"),
                       QStringLiteral("SELECT ADA, PARSEL, COUNT(*) AS MalikSayisi FROM LISTE_HISSE"
                                      " GROUP BY ADA, PARSEL HAVING COUNT(*) > 3 ORDER BY ADA, PARSEL"),
                       columns);
}

// The statement has one placeholder, the person; the filter only adds a DAVA subquery condition.
// MALIKALAN is share value × area, e.g. 0.25 × 1000 = 250, and null when the share code has no
// match.
QString ownerParcelListSql(ParcelFilter filter)
{
    // The share value by the owner row's share id (not by its text, which two rows may share).
    QString sql = QStringLiteral(
        "SELECT M.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.PAFTA AS PAFTA,"
        " KN.ADI AS NITELIK, SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KP.ADI AS PAY, P.Ha AS Ha, P.m AS m, P.dm AS dm,"
        " KP.DEGER * P.YUZOLCUM AS MALIKALAN"
        " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY%1"
        " WHERE M.KISI_ID = ?")
                      .arg(QString::fromLatin1(kCodeJoins));
    // The IS NOT NULL matters most for NOT IN: a single null PARSEL_ID in DAVA would make NOT IN
    // unknown for every parcel and empty the Undisputed list.
    if (filter == ParcelFilter::Disputed)
        sql += QStringLiteral(" AND P.ID IN (SELECT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL)");
    else if (filter == ParcelFilter::Undisputed)
        sql += QStringLiteral(" AND P.ID NOT IN (SELECT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL)");
    // M.ID last gives two owner rows of one parcel a fixed order.
    return sql + QStringLiteral(" ORDER BY M.KISI_ID, P.ADA, P.PARSEL, M.ID");
}

// KISI_ID, PARSEL_ID, Ha, m and dm are selected but not listed here, so the grid leaves them out.
grid::GridTable ownerParcelListGrid(db::Connection& connection, const QVariant& kisiId, ParcelFilter filter)
{
    static const std::vector<ListColumn> columns = {
        col("ADA", "ADA", I),      col("PARSEL", "PARSEL", I), col("PAFTA", "PAFTA"),          col("NITELIK", "NITELIK"),
        col("MEVKII", "MEVKII"),   col("YUZOLCUM", "YUZOLCUM", F), col("PAY", "PAY"), col("MALIKALAN", "MALİK ALAN", F)};
    return columnsGrid(connection, QStringLiteral("Tüm/Davalı/Davasız Parsel Listesi"), ownerParcelListSql(filter), columns,
                       {kisiId});
}

// Sums whole parcel areas, not the owned part, and takes no filter; a parcel reached through two
// owner rows of the person is counted twice.
double ownerAreaTotal(db::Connection& connection, const QVariant& kisiId)
{
    return connection
        .scalar(QStringLiteral("SELECT COALESCE(SUM(P.YUZOLCUM), 0) FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
                               " WHERE M.KISI_ID = ?"),
                {kisiId})
        .toDouble();
}

// Two spaces separate the surname and the tail: ("Ali", "Kaya", Disputed) gives "Ali Kaya  ADINA
// KAYITLI DAVALI PARSEL LİSTESİ".
QString ownerParcelTitle(const QString& ad, const QString& soyad, ParcelFilter filter)
{
    const QString tail = filter == ParcelFilter::Disputed     ? QStringLiteral("  ADINA KAYITLI DAVALI PARSEL LİSTESİ")
                         : filter == ParcelFilter::Undisputed ? QStringLiteral("  ADINA KAYITLI DAVASIZ PARSEL LİSTESİ")
                                                              : QStringLiteral("  ADINA KAYITLI PARSEL LİSTESİ");
    return ad + QLatin1Char(' ') + soyad + tail;
}

// Each filled field's column is found by its screen title, so this works on any grid titled like
// personsGrid; a filled field whose title is absent ends the search with -1 before any row is
// read.
int findPerson(const grid::GridSource& grid, const QString& ad, const QString& soyad, const QString& babaad)
{
    const QString typed[3] = {ad.trimmed(), soyad.trimmed(), babaad.trimmed()};
    const char* const titles[3] = {"Adı", "Soyadı", "Baba Adı"};
    int columns[3] = {-1, -1, -1};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (typed[i].isEmpty())
            continue;
        any = true;
        // The first column with that title is taken.
        for (int c = 0; c < grid.columnCount() && columns[i] < 0; ++c)
            if (grid.column(c).title == QString::fromUtf8(titles[i]))
                columns[i] = c;
        if (columns[i] < 0)
            return -1;
    }
    // All three fields empty finds nothing rather than the first row.
    if (!any)
        return -1;
    // Rows are scanned in order and every filled field must be a prefix of its cell: "Ka" matches
    // both "KAYA" and "kaya".
    for (int r = 0; r < grid.rowCount(); ++r) {
        bool match = true;
        for (int i = 0; i < 3 && match; ++i)
            if (!typed[i].isEmpty())
                match = startsWithFolded(grid.value(r, columns[i]), typed[i]);
        if (match)
            return r;
    }
    return -1;
}

// Ids are compared as 64-bit integers, so an id given as the text "12" matches a cell holding 12;
// a null or invalid id finds nothing.
int rowOfPerson(const grid::GridSource& grid, int idColumn, const QVariant& kisiId)
{
    if (!kisiId.isValid() || kisiId.isNull())
        return -1;
    const qlonglong id = kisiId.toLongLong();
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.value(r, idColumn).toLongLong() == id)
            return r;
    return -1;
}

// Up to ten significant digits, falling back to fixed notation with no decimals when that form
// would use an exponent; the point becomes a comma. 1234.5 gives "1234,5", 12345678901.25 gives
// "12345678901", and a tiny value such as 0.00001 also takes the fallback and prints "0".
QString formatSum(double value)
{
    QString s = QString::number(value, 'g', 10);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(value, 'f', 0);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace orv::lists
