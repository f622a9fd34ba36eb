/*
 * Defines the fixed ready-made lists, each with a key, a caption and a statement, and opens any
 * stored view or table by name as a list. Each list comes out either whole as a GridTable through
 * queryGrid or as QueryRows to stream; both take the caption from the list's info and the columns
 * from the statement itself. Names are matched case-insensitively by key or caption.
 */
#include "lists/ReadyLists.h"

#include "db/Connection.h"
#include "db/Schema.h"

namespace orv::lists {

const std::vector<ReadyListInfo>& readyLists()
{
    static const std::vector<ReadyListInfo> lists = {
        {ReadyList::Aski, QStringLiteral("aski"), QStringLiteral("Askı")},
        {ReadyList::Belgesiz, QStringLiteral("belgesiz"), QStringLiteral("Belgesiz Listesi")},
        {ReadyList::Kisi, QStringLiteral("kisi"), QStringLiteral("Kişi Listesi")},
        {ReadyList::Teslim, QStringLiteral("teslim"), QStringLiteral("Teslim Bordrusu")},
    };
    return lists;
}

// The trimmed name is matched against key and caption ignoring case, so "teslim bordrusu" and
// "TESLIM" both give Teslim.
std::optional<ReadyList> readyListByName(const QString& name)
{
    const QString n = name.trimmed();
    for (const ReadyListInfo& info : readyLists())
        if (n.compare(info.key, Qt::CaseInsensitive) == 0 || n.compare(info.caption, Qt::CaseInsensitive) == 0)
            return info.list;
    return std::nullopt;
}

// A value missing from the table falls back to the first entry, so a caption is always returned.
const ReadyListInfo& readyListInfo(ReadyList list)
{
    for (const ReadyListInfo& info : readyLists())
        if (info.list == list)
            return info;
    return readyLists().front();
}

QString readyListSql(ReadyList list)
{
    switch (list) {
    case ReadyList::Aski:
        // The posting table in the order it was built.
        return QStringLiteral(
            "SELECT ASKI.AD, ASKI.SOYAD, ASKI.BABAAD, ASKI.DOGUM_TRH, ASKI.PAY, ASKI.MEVKII, ASKI.PAFTA, ASKI.ADA, "
            "ASKI.PARSEL, ASKI.NITELIK, ASKI.YUZOLCUM, ASKI.Ha, ASKI.m, ASKI.dm, ASKI.HARCA_ESAS_DEGER, "
            "ASKI.HARC_ORANI, ASKI.TUTAR, ASKI.SHB, ASKI.ILAN_ONC_ITIRAZ, ASKI.ADRES, ASKI.DUSUNCELER, ASKI.CILT, "
            "ASKI.SAYFA FROM ASKI ORDER BY ASKI.ID");
    // E.g. total 10, share 0.5, group share 0.2 gives HISSEMIKTARI 1.00; without a group share
    // HISSEMIKTARI and BELGESIZ_KURU are null while BELGESIZ_SULU still shows. The WHERE keeps a
    // row with a zero total when its irrigated product is positive.
    case ReadyList::Belgesiz:
        // Amounts round half to even (ROUNDHE). One row per owner row of a parcel with an undocumented total or an irrigated part; the
        // group share is optional, and a missing one leaves the two products that use it empty.
        return QStringLiteral(
            "SELECT KISI.AD, KISI.SOYAD, KISI.BABAAD, KISI.DOGUM_TRH, PARSEL.ADA, PARSEL.PARSEL, PARSEL.PAFTA, "
            "PARSEL.YUZOLCUM, PARSEL.Ha, PARSEL.m, PARSEL.dm, PAY.ADI AS PAY, KOD_NITELIK.ADI AS NITELIK, "
            "SOKAK_MEVKI.ADI AS MEVKII, "
            "ROUNDHE(PARSEL.BELGESIZ_SULU * PAY.DEGER, 2) AS BELGESIZ_SULU, "
            "ROUNDHE(PARSEL.BELGESIZ_KURU * PAY.DEGER * GRUP.DEGER, 2) AS BELGESIZ_KURU, "
            "PARSEL.BELGESIZ_TOPLAM, "
            "ROUNDHE(PARSEL.BELGESIZ_TOPLAM * PAY.DEGER * GRUP.DEGER, 2) AS HISSEMIKTARI "
            "FROM MALIK "
            "INNER JOIN PARSEL ON PARSEL.ID = MALIK.PARSEL_ID "
            "INNER JOIN KISI ON KISI.KISI_ID = MALIK.KISI_ID "
            "INNER JOIN KOD_PAY PAY ON PAY.ID = MALIK.PAY "
            "LEFT JOIN KOD_PAY GRUP ON GRUP.ID = MALIK.VIST_PAY "
            "LEFT JOIN KOD_NITELIK ON KOD_NITELIK.ID = PARSEL.NITELIK "
            "LEFT JOIN SOKAK_MEVKI ON SOKAK_MEVKI.ID = PARSEL.SOKAK_MEVKI "
            "WHERE PARSEL.BELGESIZ_TOPLAM > 0 OR ROUNDHE(PARSEL.BELGESIZ_SULU * PAY.DEGER, 2) > 0 "
            "ORDER BY KISI.AD COLLATE TR, KISI.SOYAD COLLATE TR, KISI.BABAAD COLLATE TR, PARSEL.ADA, PARSEL.PARSEL");
    case ReadyList::Kisi:
        // Names in Turkish alphabetical order.
        return QStringLiteral(
            "SELECT KISI.TC_KIMLIK_NO, KISI.AD, KISI.SOYAD, KISI.BABAAD, KISI.CINSIYET, KISI.UYRUK, KISI.NUF_KAY_YER, "
            "KISI.CILT, KISI.SAYFA, KISI.DOGUM_TRH, KISI.TEL, KISI.ADRES, KISI.OLM_TRH FROM KISI "
            "ORDER BY KISI.AD COLLATE TR, KISI.SOYAD COLLATE TR, KISI.BABAAD COLLATE TR");
    // With no ORDER BY, rows come in whatever order the database returns them.
    case ReadyList::Teslim:
        return QStringLiteral("SELECT * FROM RPBORDRO1");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

grid::GridTable readyListGrid(db::Connection& connection, ReadyList list)
{
    return queryGrid(connection, readyListInfo(list).caption, readyListSql(list));
}

// The statement lives inside the returned QueryRows, so its rows stay readable only while that
// object lives.
QueryRows readyListRows(db::Connection& connection, ReadyList list)
{
    return QueryRows(connection, readyListInfo(list).caption, readyListSql(list));
}

namespace {

// The view or table of that name as the file spells it.
std::optional<QString> storedListName(db::Connection& connection, const QString& name)
{
    // Views are looked up before tables, so a view shadows a table of the same name.
    std::optional<QString> stored = connection.findView(name);
    if (!stored)
        stored = connection.findTable(name);
    return stored;
}

// The name is pasted into the statement and is quoted first, so a name with spaces or a reserved
// word still forms a valid SELECT.
QString namedListSql(const QString& storedName)
{
    return QStringLiteral("SELECT * FROM %1").arg(db::schema::quoted(storedName));
}

} // namespace

// nullopt means no view or table has that name; a statement that fails raises db::DbError from
// queryGrid instead.
std::optional<grid::GridTable> namedListGrid(db::Connection& connection, const QString& name)
{
    const std::optional<QString> stored = storedListName(connection, name);
    if (!stored)
        return std::nullopt;
    return queryGrid(connection, *stored, namedListSql(*stored));
}

// Same lookup as namedListGrid, returning the rows unread for streaming.
std::optional<QueryRows> namedListRows(db::Connection& connection, const QString& name)
{
    const std::optional<QString> stored = storedListName(connection, name);
    if (!stored)
        return std::nullopt;
    return QueryRows(connection, *stored, namedListSql(*stored));
}

} // namespace orv::lists
