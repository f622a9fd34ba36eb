/*
 * Builds the five kind lists (gift, sale, inheritance, disputed, commission) as SQL over the
 * project database and turns their results into grid tables. It also counts disputed parcels and
 * finds a grid row by block and parcel. kindLists is the registry that kindListByName and
 * kindListInfo search. kindListSql and kindListColumns give each list its query and its shown
 * columns, which columnsGrid pairs by field alias, while kindListRows passes the raw query to
 * queryGrid. disputeStatistics fills the counts and areas that the two line functions format.
 */
#include "lists/KindLists.h"

#include "lists/QueryGrid.h"

#include "common/NumberFormat.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::lists {
namespace {

// The field is an SQL alias, so it is read as Latin-1. Title and group hold Turkish letters, so
// they are read as UTF-8. A non-empty group is a shared header over several columns, for example
// "Hibe Edenin" over the giver's name columns. The type defaults to Text.
ListColumn col(const char* field, const char* title, const char* group = "", grid::ColumnType type = grid::ColumnType::Text)
{
    return {QString::fromLatin1(field), QString::fromUtf8(title), QString::fromUtf8(group), type};
}

// One-letter aliases keep the column tables below short.
constexpr grid::ColumnType I = grid::ColumnType::Integer;
constexpr grid::ColumnType F = grid::ColumnType::Float;
constexpr grid::ColumnType D = grid::ColumnType::Date;

// Parcel data of Liste_parsel (owner row L) for the gift and sale lists.
const char* const kParcelCols =
    "L.PARSEL_ID AS PARSEL_ID, L.ADA AS ADA, L.PARSEL AS PARSEL, L.PAFTA AS PAFTA, L.NITELIK AS NITELIK,"
    " L.MEVKII AS MEVKII, L.YUZOLCUM AS YUZOLCUM, L.TESPIT AS TESPIT, L.EDINIM AS EDINIM, L.Ha AS Ha, L.m AS m,"
    " L.dm AS dm, L.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH";
// The same straight from the parcel P with its code names.
const char* const kParcelColsP =
    "P.ID AS PARSEL_ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.PAFTA AS PAFTA, KN.ADI AS NITELIK,"
    " SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT, KE.ADI AS EDINIM, P.Ha AS Ha, P.m AS m,"
    " P.dm AS dm, P.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH";
// These are LEFT JOINs, so a parcel with a missing or unknown code stays in the list with an empty
// name. The text assumes the parcel table is aliased P and is appended straight after the table or
// join that introduces P.
const char* const kCodeJoins =
    " LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI"
    " LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT LEFT JOIN KOD_EDINIM KE ON KE.ID = P.EDINIM";

// Person columns of A (giver/seller, no suffix) and B (receiver/buyer, suffix 1); TCAD is the
// identity number and the first name joined by `sep`.
QString personCols(const QString& sep)
{
    // QString::arg fills every %1, so both TCAD columns use the same separator. TRIM removes the
    // separator spaces when the identity number or the name is empty.
    return QStringLiteral(
               "TRIM(CONCAT(A.TC_KIMLIK_NO, '%1', A.AD)) AS TCAD, A.TC_KIMLIK_NO AS TC_KIMLIK_NO, A.AD AS AD,"
               " A.SOYAD AS SOYAD, A.BABAAD AS BABAAD, TRIM(CONCAT(B.TC_KIMLIK_NO, '%1', B.AD)) AS TCAD1,"
               " B.TC_KIMLIK_NO AS TC_KIMLIK_NO1, B.AD AS AD1, B.SOYAD AS SOYAD1, B.BABAAD AS BABAAD1")
        .arg(sep);
}

} // namespace

const std::vector<KindListInfo>& kindLists()
{
    // The vector is built once, on the first call. Its order is the order the lists are offered
    // in. The key is a short name and the caption is the visible title.
    static const std::vector<KindListInfo> lists = {
        {KindList::Hibe, QStringLiteral("hibe"), QStringLiteral("Hibe Listesi")},
        {KindList::Satis, QStringLiteral("satis"), QStringLiteral("Satış Parselleri")},
        {KindList::Veraset, QStringLiteral("veraset"), QStringLiteral("Veraset İntikal Listesi")},
        {KindList::Davali, QStringLiteral("davali"), QStringLiteral("Davalı Parseller Listesi")},
        {KindList::Komisyon, QStringLiteral("komisyon"), QStringLiteral("Komisyon Listesi")},
    };
    return lists;
}

// The trimmed name is compared with both the key and the caption, ignoring case, so " SATIS " or
// "satış parselleri" both give Satis. Any other text gives nullopt.
std::optional<KindList> kindListByName(const QString& name)
{
    const QString n = name.trimmed();
    for (const KindListInfo& info : kindLists())
        if (n.compare(info.key, Qt::CaseInsensitive) == 0 || n.compare(info.caption, Qt::CaseInsensitive) == 0)
            return info.list;
    return std::nullopt;
}

// A value missing from the registry falls back to the first entry (Hibe), so the returned
// reference is always valid.
const KindListInfo& kindListInfo(KindList list)
{
    for (const KindListInfo& info : kindLists())
        if (info.list == list)
            return info;
    return kindLists().front();
}

// Each SELECT alias must match a field in kindListColumns, because columnsGrid looks result
// columns up by name. A misspelt alias gives an empty column instead of an error. The function
// returns an empty string only for a value outside the enum.
QString kindListSql(KindList list)
{
    switch (list) {
    case KindList::Hibe:
        // One row per gift, with the receiver's share in the parcel; repeated rows grouped away.
        return QStringLiteral("SELECT DISTINCT %1, %2, L.PAY AS PAY, H.TARIH AS TARIH FROM HIBE H"
                              " INNER JOIN Liste_parsel L ON L.PARSEL_ID = H.PARSEL_ID AND L.KISI_ID = H.ALAN_KISI_ID"
                              " LEFT JOIN KISI A ON A.KISI_ID = H.EDEN_KISI_ID"
                              " LEFT JOIN KISI B ON B.KISI_ID = H.ALAN_KISI_ID"
                              " ORDER BY L.ADA, L.PARSEL")
            .arg(QString::fromLatin1(kParcelCols), personCols(QStringLiteral(" ")));
    // The code joins go in at %3, right after the PARSEL join, so their P refers to the parcel.
    // This list separates TCAD with two spaces, where the gift list uses one.
    case KindList::Satis:
        // One row per sale made within the five years before the minutes (strictly after the same
        // day five years earlier; 29 February rolls over to 1 March), with the buyer's share: the
        // buyer's own owner row, not every owner row of the parcel. A buyer who owns no row in the
        // parcel still lists the sale once, with an empty share.
        return QStringLiteral("SELECT DISTINCT %1, %2, KP.ADI AS PAY, S.TARIH AS TARIH, S.BEDELI AS BEDELI FROM SATIS S"
                              " INNER JOIN PARSEL P ON P.ID = S.PARSEL_ID%3"
                              " LEFT JOIN MALIK M ON M.PARSEL_ID = S.PARSEL_ID AND M.KISI_ID = S.ALAN_KISI_ID"
                              " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY"
                              " LEFT JOIN KISI A ON A.KISI_ID = S.SATAN_KISI_ID"
                              " LEFT JOIN KISI B ON B.KISI_ID = S.ALAN_KISI_ID"
                              " WHERE date(S.TARIH) > date(P.TUTANAK_HAZ_TRH, '-5 years')"
                              " ORDER BY P.ADA, P.PARSEL")
            .arg(QString::fromLatin1(kParcelColsP), personCols(QStringLiteral("  ")), QString::fromLatin1(kCodeJoins));
    // The deceased comes from the "1" columns and the heir from the plain ones, matching the
    // "Murisin" and "Mirasçının" groups below. The share comes from vers2 by parcel and person,
    // and the LEFT JOIN keeps an heir who has no share row.
    case KindList::Veraset:
        return QStringLiteral(
            "SELECT V.ID AS ID, V.ADA AS ADA, V.PARSEL AS PARSEL, V.Ha AS Ha, V.m AS m, V.dm AS dm, V.PAFTA AS PAFTA,"
            " V.NITELIK AS NITELIK, TRIM(CONCAT(V.TCKIMLIK1, ' ', V.AD1)) AS TCAD1, V.AD1 AS AD1, V.SOYAD1 AS SOYAD1,"
            " V.BABAAD1 AS BABAAD1, TRIM(CONCAT(V.TCKIMLIK, ' ', V.AD)) AS TCAD, V.AD AS AD, V.SOYAD AS SOYAD,"
            " V.BABAAD AS BABAAD, V.OLUM_TRH AS OLUM_TRH, V.YAKIN AS YAKIN, V2.PAYI AS PAYI, V.PARSEL_ID AS PARSEL_ID,"
            " V.KISI_ID AS KISI_ID FROM vers V"
            " LEFT JOIN vers2 V2 ON V2.PARSEL_ID = V.PARSEL_ID AND V2.KISI_ID = V.KISI_ID"
            " ORDER BY V.ADA, V.PARSEL");
    // There is one row per DAVA record, so a parcel with several suits appears once per suit,
    // ordered by suit ID.
    case KindList::Davali:
        return QStringLiteral(
            "SELECT D.ID AS ID, D.DOSYA_NO AS DOSYA_NO, D.KAD_ONCESI AS KAD_ONCESI, D.ILAN_SONRASI AS ILAN_SONRASI,"
            " P.ID AS PARSEL_ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.YUZOLCUM AS YUZOLCUM, P.Ha AS ha, P.m AS m,"
            " P.dm AS dm, SM.ADI AS MEVKII, KN.ADI AS NITELIK, P.PAFTA AS PAFTA"
            " FROM DAVA D INNER JOIN PARSEL P ON P.ID = D.PARSEL_ID%1"
            " ORDER BY P.ADA, P.PARSEL, D.ID")
            .arg(QString::fromLatin1(kCodeJoins));
    // COALESCE makes a NULL flag count as 0, so only parcels whose KOMISYON_AKTAR is set to a
    // non-zero value are listed.
    case KindList::Komisyon:
        // Parcels sent to the commission; outer joins keep a parcel without nature or locality.
        return QStringLiteral(
            "SELECT P.ID AS ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.PAFTA AS PAFTA, KN.ADI AS NITELIK,"
            " SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT, KE.ADI AS EDINIM, P.Ha AS Ha, P.m AS m,"
            " P.dm AS dm, P.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH, P.KOMISYON_AKTAR AS KOMISYON_AKTAR,"
            " P.ORMAN_TUTANAGI AS ORMAN_TUTANAGI, P.BIRIM_M2 AS BIRIM_M2, P.HARCA_ESAS_DEGER AS HARCA_ESAS_DEGER,"
            " P.HARC_ORANI AS HARC_ORANI, P.TUTAR AS TUTAR, P.BINA_DEGERI AS BINA_DEGERI FROM PARSEL P%1"
            " WHERE COALESCE(P.KOMISYON_AKTAR, 0) <> 0 ORDER BY P.ADA, P.PARSEL")
            .arg(QString::fromLatin1(kCodeJoins));
    }
    // This line is reached only for a value outside the enum.
    return {};
}

// Each table is built once. Its order is the display order, and every field must be an alias
// produced by the matching kindListSql query.
const std::vector<ListColumn>& kindListColumns(KindList list)
{
    static const std::vector<ListColumn> hibe = {
        col("ADA", "Ada", "", I), col("PARSEL", "Parsel", "", I), col("PAFTA", "Pafta"), col("NITELIK", "Nitelik"),
        col("MEVKII", "Mevkii"), col("YUZOLCUM", "Yüzölçüm", "", F), col("AD", "Adı", "Hibe Edenin"),
        col("SOYAD", "Soyadı", "Hibe Edenin"), col("BABAAD", "Baba Adı", "Hibe Edenin"),
        col("TARIH", "Hibe Tarihi", "", D), col("AD1", "Adı", "Hibe Alanın"), col("SOYAD1", "Soyadı", "Hibe Alanın"),
        col("BABAAD1", "Baba Adı", "Hibe Alanın"), col("PAY", "Hisse")};
    static const std::vector<ListColumn> satis = {
        col("ADA", "Ada", "", I), col("PARSEL", "Parsel", "", I), col("PAFTA", "Pafta"), col("NITELIK", "Nitelik"),
        col("MEVKII", "Mevkii"), col("YUZOLCUM", "Yüzölçüm", "", F), col("AD", "Adı", "Satanın"),
        col("SOYAD", "Soyadı", "Satanın"), col("BABAAD", "Baba Adı", "Satanın"), col("AD1", "Adı", "Satın Alanın"),
        col("SOYAD1", "Soyadı", "Satın Alanın"), col("BABAAD1", "Baba Adı", "Satın Alanın"),
        col("TARIH", "Satış Tarihi", "", D), col("BEDELI", "Satış Bedeli"), col("PAY", "Hisse")};
    static const std::vector<ListColumn> veraset = {
        col("ADA", "Ada", "", I), col("PARSEL", "Parsel", "", I), col("PAFTA", "Pafta"), col("Ha", "Ha"), col("m", "m"),
        col("dm", "dm"), col("NITELIK", "Nitelik"), col("AD1", "Adı", "Murisin"), col("SOYAD1", "Soyadı", "Murisin"),
        col("BABAAD1", "Baba Adı", "Murisin"), col("OLUM_TRH", "Ölüm Tarihi", "", D), col("AD", "Adı", "Mirasçının"),
        col("SOYAD", "Soyadı", "Mirasçının"), col("BABAAD", "Baba Adı", "Mirasçının"), col("PAYI", "Hisse"),
        col("YAKIN", "Yakınlık")};
    static const std::vector<ListColumn> davali = {
        col("ADA", "Ada", "", I), col("PARSEL", "Parsel", "", I), col("PAFTA", "Pafta"), col("NITELIK", "Nitelik"),
        col("MEVKII", "Mevkii"), col("YUZOLCUM", "Yüzölçüm", "", F), col("DOSYA_NO", "DOSYA_NO"),
        col("KAD_ONCESI", "Kadastro Öncesi", "Mahkeme Adı"), col("ILAN_SONRASI", "Kadastro Sonrası", "Mahkeme Adı")};
    static const std::vector<ListColumn> komisyon = {
        col("ADA", "Ada", "", I), col("PARSEL", "Parsel", "", I), col("MEVKII", "Mevkii"), col("NITELIK", "Nitelik"),
        col("YUZOLCUM", "Yüzölçüm", "", F), col("BIRIM_M2", "Birim M2", "", F), col("BINA_DEGERI", "Bina Değeri", "", F),
        col("HARCA_ESAS_DEGER", "Harca Esas Değer", "", F), col("HARC_ORANI", "Harç Oranı", "", F),
        col("TUTAR", "Tutar", "", F)};
    switch (list) {
    case KindList::Hibe: return hibe;
    case KindList::Satis: return satis;
    case KindList::Veraset: return veraset;
    case KindList::Davali: return davali;
    case KindList::Komisyon: return komisyon;
    }
    // This is the fallback for a value outside the enum.
    return hibe;
}

// Columns are added before any row. Each field is resolved to a result index once, and a negative
// index (field absent from the result) puts a null cell in every row, so each row stays as wide as
// the header. Rows keep the query's order, and params are bound in order to the statement's
// placeholders.
grid::GridTable columnsGrid(db::Connection& connection, const QString& caption, const QString& sql,
                      const std::vector<ListColumn>& columns, const QVariantList& params)
{
    grid::GridTable grid(caption, {});
    for (const ListColumn& c : columns)
        grid.addColumn(c.title, c.type);
    db::Statement st(connection, sql);
    st.bindAll(params);
    std::vector<int> idx;
    idx.reserve(columns.size());
    for (const ListColumn& c : columns)
        idx.push_back(st.columnIndex(c.field));
    while (st.step()) {
        QVariantList row;
        row.reserve(static_cast<int>(idx.size()));
        for (int i : idx)
            row << (i >= 0 ? st.value(i) : QVariant());
        grid.addRow(std::move(row));
    }
    return grid;
}

grid::GridTable kindListGrid(db::Connection& connection, KindList list)
{
    // The kind-list queries have no placeholders, so no parameters are passed.
    return columnsGrid(connection, kindListInfo(list).caption, kindListSql(list), kindListColumns(list), {});
}

grid::GridTable kindListRows(db::Connection& connection, KindList list)
{
    // Unlike kindListGrid, this shows every column of the query under its SQL alias, with no
    // titles, groups or types chosen here.
    return queryGrid(connection, kindListInfo(list).caption, kindListSql(list));
}

DisputeStatistics disputeStatistics(db::Connection& connection)
{
    DisputeStatistics s;
    // Each aggregate query returns one row. A zero count forces the area to 0 whatever the sum
    // says. Rounding half-even to 4 decimals turns, for example, 12.300000000000001 into 12.3.
    auto run = [&](const QString& sql, int& count, double& area) {
        connection.forEach(sql, {}, [&](db::Statement& st) {
            count = st.integer(0);
            // Areas carry at most two decimals; the sum drops the binary noise of adding them.
            area = count ? rounding::roundHalfEven(st.real(1), 4) : 0;
        });
    };
    // COUNT(P.ID) counts join rows, not distinct parcels. A parcel with two suits that both name a
    // court counts twice, and its area is added twice. A blank or NULL court name does not count.
    const QString filed = QStringLiteral(
        "SELECT COUNT(P.ID), COALESCE(SUM(P.YUZOLCUM), 0) FROM DAVA D INNER JOIN PARSEL P ON P.ID = D.PARSEL_ID"
        " WHERE COALESCE(TRIM(D.%1), '') <> ''");
    run(filed.arg(QStringLiteral("KAD_ONCESI")), s.beforeCount, s.beforeArea);
    run(filed.arg(QStringLiteral("ILAN_SONRASI")), s.postingCount, s.postingArea);
    // The IN subquery counts each disputed parcel once, however many suits it has, so this total
    // can be smaller than the sum of the two counts above.
    run(QStringLiteral("SELECT COUNT(P.ID), COALESCE(SUM(P.YUZOLCUM), 0) FROM PARSEL P"
                       " WHERE P.ID IN (SELECT PARSEL_ID FROM DAVA)"),
        s.totalCount, s.totalArea);
    return s;
}

QString disputeStatisticsLine1(const DisputeStatistics& s)
{
    // Three spaces separate the before-cadastre half from the after-posting half. No space follows
    // "Yüzölçümü:" before an area.
    return QStringLiteral("Kadastro Öncesi Davalı Parsel Sayısı: %1 Toplam Yüzölçümü:%2   İlan Sonrası Davalı Parsel "
                          "Sayısı: %3 Toplam Yüzölçümü:%4")
        .arg(s.beforeCount)
        .arg(numbers::formatGeneral(s.beforeArea))
        .arg(s.postingCount)
        .arg(numbers::formatGeneral(s.postingArea));
}

QString disputeStatisticsLine2(const DisputeStatistics& s)
{
    return QStringLiteral("Toplam Davalı Parsel Sayısı:%1 Toplam Yüzölçümü:%2")
        .arg(s.totalCount)
        .arg(numbers::formatGeneral(s.totalArea));
}

// Returns the index of the first row matching every given number, or -1. A block or parcel text
// that is blank or not a whole number is ignored, so ada "12" with parsel "" finds the first row
// of block 12. When both are unreadable, the search stops at once.
int findBlockParcel(const grid::GridSource& grid, const QString& ada, const QString& parsel)
{
    bool okAda = false, okParsel = false;
    const qlonglong a = ada.trimmed().toLongLong(&okAda);
    const qlonglong p = parsel.trimmed().toLongLong(&okParsel);
    if (!okAda && !okParsel)
        return -1;
    // Columns are found by their visible title, not by field. If a title appears twice, the first
    // column with it is used.
    int adaCol = -1, parselCol = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString t = grid.column(c).title;
        if (adaCol < 0 && t.compare(QLatin1String("Ada"), Qt::CaseInsensitive) == 0)
            adaCol = c;
        if (parselCol < 0 && t.compare(QLatin1String("Parsel"), Qt::CaseInsensitive) == 0)
            parselCol = c;
    }
    // A number was given but its column is missing, so no row can match. The function returns -1
    // rather than matching on the other number alone.
    if ((okAda && adaCol < 0) || (okParsel && parselCol < 0))
        return -1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Each cell is converted with toLongLong, so "57" and 57 both match 57.
        if (okAda && grid.value(r, adaCol).toLongLong() != a)
            continue;
        if (okParsel && grid.value(r, parselCol).toLongLong() != p)
            continue;
        return r;
    }
    return -1;
}

} // namespace orv::lists
