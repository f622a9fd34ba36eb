// The ready lists of the export screen on a small project.
#include "db/Connection.h"
#include "db/Schema.h"
#include "grid/GridExport.h"
#include "lists/ReadyLists.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::grid;
using namespace orv::lists;

namespace {

// Flattens a grid into lines for one comparison: the first line holds the column titles joined by
// '|', and each later line holds one row's cells. A null cell prints as ∅, so it cannot be
// confused with an empty string or a zero.
QStringList dump(const GridSource& g)
{
    QStringList out;
    QStringList titles;
    for (int c = 0; c < g.columnCount(); ++c)
        titles << g.column(c).title;
    out << titles.join(QLatin1Char('|'));
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells << (g.value(r, c).isNull() ? QStringLiteral("∅") : g.value(r, c).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Owners 1 and 2 share parcel 1 with PAY 3, whose KOD_PAY value is 0.5, and owner 2 also has
// VIST_PAY 4, value 0.3333. Only these two owners are expected, so person 3's parcel 2, with zero
// BELGESIZ areas, gives no row.
TEST(ReadyLists, UndocumentedListByOwner)
{
    QTemporaryDir dir;
    orv::db::Connection db(dir.filePath(QStringLiteral("p.tkdb")), orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    db.execScript(QStringLiteral(
        "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (3, '1/2', 0.5), (4, '1/3', 0.3333333333);"
        "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'TARLA');"
        "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'KÖY İÇİ');"
        "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES (1, 'ZEKİ', 'AK', 'ALİ', '1950'), "
        "(2, 'ÇAĞLA', 'ŞEN', 'VELİ', '1960'), (3, 'İLKER', 'KARA', 'CAN', NULL);"
        "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, TESPIT, "
        "BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES "
        "(1, 101, 1, 'P1', 1000, '-', '1000', '00', 1, 1, 4, 100, 300, 550),"
        "(2, 101, 2, 'P1', 500, '-', '0500', '00', NULL, NULL, 1, 0, 0, 0);"
        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 3, NULL), (1, 2, 3, 4), (2, 3, 1, NULL);"));
    const GridTable grid = readyListGrid(db, ReadyList::Belgesiz);
    EXPECT_EQ(grid.caption(), QStringLiteral("Belgesiz Listesi"));
    // The expected figures agree with the parcel's areas scaled by the shares: 100 × 0.5 = 50, 300
    // × 0.5 × 0.3333 ≈ 50 and 550 × 0.5 × 0.3333 ≈ 91.67. Where VIST_PAY is null, the last two
    // come out ∅.
    EXPECT_EQ(dump(grid), QStringList({
                              QStringLiteral("AD|SOYAD|BABAAD|DOGUM_TRH|ADA|PARSEL|PAFTA|YUZOLCUM|Ha|m|dm|PAY|NITELIK|MEVKII|"
                                             "BELGESIZ_SULU|BELGESIZ_KURU|BELGESIZ_TOPLAM|HISSEMIKTARI"),
                              // Turkish order: Ç before Z; the group share is optional.
                              QStringLiteral("ÇAĞLA|ŞEN|VELİ|1960|101|1|P1|1000|-|1000|00|1/2|TARLA|KÖY İÇİ|50|50|550|91.67"),
                              QStringLiteral("ZEKİ|AK|ALİ|1950|101|1|P1|1000|-|1000|00|1/2|TARLA|KÖY İÇİ|50|∅|550|∅"),
                          }));
    EXPECT_EQ(grid.column(0).type, ColumnType::Text);
    EXPECT_EQ(grid.column(4).type, ColumnType::Integer);
    EXPECT_EQ(grid.column(10).type, ColumnType::Text); // dm "00" stays text
    EXPECT_EQ(grid.column(17).type, ColumnType::Float);
}

// On an empty schema each list must still yield its columns and no rows. readyListByName must
// resolve both the key and the caption in capitals to the same list.
TEST(ReadyLists, EveryListRunsOnANewProjectAndNamesAreFound)
{
    QTemporaryDir dir;
    orv::db::Connection db(dir.filePath(QStringLiteral("p.tkdb")), orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    for (const ReadyListInfo& info : readyLists()) {
        const GridTable grid = readyListGrid(db, info.list);
        EXPECT_GT(grid.columnCount(), 0) << info.key.toStdString();
        EXPECT_EQ(grid.rowCount(), 0) << info.key.toStdString();
        EXPECT_EQ(readyListByName(info.key), info.list);
        EXPECT_EQ(readyListByName(info.caption.toUpper()), info.list);
    }
    EXPECT_EQ(readyListGrid(db, ReadyList::Aski).column(0).title, QStringLiteral("AD"));
    // Five columns with no rows shows that the column set does not depend on there being data.
    EXPECT_EQ(readyListGrid(db, ReadyList::Teslim).columnCount(), 5);
    EXPECT_EQ(readyListByName(QStringLiteral("yok")), std::nullopt);
}
