/*
 * Exercises the undocumented-area controls against a fresh project database in each test. Each
 * Project fixture creates the schema, the template's seed code rows and then the test's own
 * PARSEL, KISI, MALIK and BELGESIZ rows in a temporary directory. A control function is then
 * called and checked either through the returned GridTable or by reading PARSEL columns back with
 * SQL. RecordingMessenger records every message and supplies queued yes/no answers to confirmation
 * prompts. NullProgress carries the cancel request that setBlocksLand obeys.
 */
#include "common/UndocumentedSource.h"
#include "controls/UndocumentedControl.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Template.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::controls;
using orv::db::Connection;

namespace {

// A project with the code rows of the template (KOD_PAY 1 "TAM", 2 "V. İŞT.", 3 "1/2"; KOD_TESPIT
// 1 "TAPU KAYDI" … 4 "BELGESİZ (ZİLYETLİK)") and the rows of `sql`.
struct Project {
    // Declared before conn, so it is built first and destroyed last: the database file is closed
    // before the temporary directory and its contents are removed.
    QTemporaryDir dir;
    Connection conn;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;

    // The steps run in this order because the test SQL needs both the tables and the seed code
    // rows, e.g. TESPIT 4 showing as its code name and PAY 3 counting as a half share.
    explicit Project(const QString& sql)
    {
        conn.open(dir.filePath(QStringLiteral("belgesiz.tkdb")), Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        db::project::insertSeedRows(conn);
        conn.execScript(sql);
    }

    struct Amounts {
        QVariant sulu, kuru, toplam, kuruFlag;
    };
    // Returns QVariants rather than doubles so a NULL column stays distinct from 0; for an unknown
    // id all four stay null because the callback never runs.
    Amounts amounts(int id)
    {
        Amounts a;
        conn.forEach(QStringLiteral("SELECT BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM, KURU FROM PARSEL WHERE ID = ?"), {id},
                     [&](db::Statement& st) { a = {st.value(0), st.value(1), st.value(2), st.value(3)}; });
        return a;
    }

    // Relies on the grid's first two columns being block (ADA) and parcel; each row becomes text
    // such as "101/3".
    QStringList blockParcels(const grid::GridTable& grid)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.value(r, 0).toString() + QLatin1Char('/') + grid.value(r, 1).toString();
        return out;
    }
};

// A row mismatches when irrigated plus dry differs from YUZOLCUM: row 1 gives 2000 + 5000 = 7000
// against 12000 and row 3 gives NULL + 1000 = 1000 against 1500, while row 6 gives 400 + 600 =
// 1000. Row 4 also differs but has TESPIT 1, so it is never listed.
const char* const kMismatchRows =
    "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES "
    "(1, 101, 1, 4, 12000, 2000, 5000, 10000),"  // mismatch
    "(2, 101, 2, 4, 1000, 0, 1000, 1000),"       // matches
    "(3, 101, 3, 4, 1500, NULL, 1000, 1000),"    // mismatch with an empty irrigated area
    "(4, 101, 4, 1, 800, 0, 300, 300),"          // another determination
    "(5, 102, 1, 4, 500, 200, NULL, NULL),"      // undocumented without a total
    "(6, 102, 2, 4, 1000, 400, 600, 1600);";     // matches (irrigated + dry = area)

} // namespace

TEST(UndocumentedSource, NamesFollowTheSwitch)
{
    AppState state;
    state.belgesizMalik = true;
    EXPECT_EQ(undocumentedSource(state).listView, QStringLiteral("LISTE_BELGESIZ"));
    EXPECT_EQ(undocumentedSource(state).personView, QStringLiteral("LISTE_MALIK"));
    EXPECT_EQ(undocumentedSource(state).recordTable, QStringLiteral("MALIK"));
    state.belgesizMalik = false;
    EXPECT_EQ(undocumentedSource(state).listView, QStringLiteral("LISTE_BELGESIZ2"));
    EXPECT_EQ(undocumentedSource(state).personView, QStringLiteral("LISTE_MALIK2"));
    EXPECT_EQ(undocumentedSource(state).recordTable, QStringLiteral("BELGESIZ"));
    EXPECT_TRUE(undocumentedSource(state).personSumSql().contains(QStringLiteral("FROM LISTE_BELGESIZ2 ")));
}

// Row 5 has a NULL dry area and stays out of the list, even though equalizing later rewrites it.
// Column 9 shows the TESPIT code by name, and column 6 holds the irrigated area, so grid row 1
// (parcel 101/3) shows 0 for its NULL.
TEST(UndocumentedControl, MismatchListCountsAnEmptyIrrigatedAreaAsZero)
{
    Project p(QString::fromLatin1(kMismatchRows));
    const grid::GridTable grid = mismatchList(p.conn);
    EXPECT_EQ(p.blockParcels(grid), (QStringList{"101/1", "101/3"}));
    ASSERT_EQ(grid.columnCount(), 10);
    EXPECT_EQ(grid.column(9).title, QStringLiteral("TESPIT_TURU"));
    EXPECT_EQ(grid.value(0, 9).toString(), QStringLiteral("BELGESİZ (ZİLYETLİK)"));
    EXPECT_DOUBLE_EQ(grid.value(1, 6).toDouble(), 0.0); // the empty irrigated area shows as 0
}

TEST(UndocumentedControl, EqualizeTable)
{
    Project p(QString::fromLatin1(kMismatchRows));
    p.messenger.queueAnswers({true});
    const EqualizeResult r = equalizeUndocumented(p.conn, p.messenger);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.changed, 3);
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Info),
              QStringList{QStringLiteral("Belgesiz Miktarları Yüzölçüme eşitlendi!!!")});

    struct Case {
        int id;
        double sulu, kuru, toplam;
    };
    const Case cases[] = {
        {1, 2000, 10000, 15000}, // dry = area − irrigated, total = dry + 2.5 × irrigated
        {2, 0, 1000, 1000},      // matched: unchanged
        {3, 0, 1500, 1500},      // empty irrigated area counted as 0 and written as 0
        {4, 0, 300, 300},        // other determination: untouched
        {5, 200, 300, 800},      // no total yet
        {6, 400, 600, 1600},     // matched: unchanged
    };
    for (const Case& c : cases) {
        const Project::Amounts a = p.amounts(c.id);
        EXPECT_DOUBLE_EQ(a.sulu.toDouble(), c.sulu) << c.id;
        EXPECT_DOUBLE_EQ(a.kuru.toDouble(), c.kuru) << c.id;
        EXPECT_DOUBLE_EQ(a.toplam.toDouble(), c.toplam) << c.id;
    }
    EXPECT_EQ(mismatchList(p.conn).rowCount(), 0);
}

// With a no answer exactly two messages appear, the warning prompt and the cancel notice, and the
// rows keep their values: row 1 dry stays 5000 and row 5 total stays NULL.
TEST(UndocumentedControl, EqualizeRefusedChangesNothing)
{
    Project p(QString::fromLatin1(kMismatchRows));
    p.messenger.queueAnswers({false});
    EXPECT_FALSE(equalizeUndocumented(p.conn, p.messenger).done);
    ASSERT_EQ(p.messenger.entries().size(), 2u);
    EXPECT_EQ(p.messenger.entries()[0].text,
              QStringLiteral("Tespiti Belgesiz Olup, Belgesiz Kuru ve Toplam Miktarı Parsel Yüzölçümünden Farklı Olan Kayıtlar\n"
                             " Parsel Yüzölçümüne Göre Değiştirilecek!!!"));
    EXPECT_EQ(p.messenger.entries()[1].text, QStringLiteral("Güncelleme İptal Edildi!!!"));
    EXPECT_DOUBLE_EQ(p.amounts(1).kuru.toDouble(), 5000);
    EXPECT_TRUE(p.amounts(5).toplam.isNull());
}

namespace {

// Persons 1 and 2 are namesakes (same name, surname, father's name and birth date); 3 sits exactly at
// the limit, 4 just above it; 5 is over it by undocumented records only.
const char* const kLimitRows =
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES"
    " (1, 'Ali', 'Kaya', 'Veli', '1950'), (2, 'Ali', 'Kaya', 'Veli', '1950'), (3, 'Ayşe', 'Demir', 'Hasan', '1960'),"
    " (4, 'Zeki', 'Çelik', 'Mehmet', '1970'), (5, 'Can', 'Öz', 'Ömer', NULL);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES"
    " (1, 1, 1, 4, 60000, 0, 60000, 60000), (2, 1, 2, 4, 60000, 0, 60000, 60000),"
    " (3, 1, 3, 4, 100000, 0, 100000, 100000), (4, 1, 4, 4, 200000.02, 0, 200000.02, 200000.02),"
    " (5, 1, 5, 4, 40001, 40001, 0, 100002.5);"
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 1, 1), (2, 2, 1, 1), (3, 3, 1, 1),"
    " (4, 4, 3, 1), (5, 3, 1, NULL);" // a missing group share is not counted
    "INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (5, 5, 1), (1, 1, 1);";

} // namespace

// In owner mode the amounts come from MALIK rows scaled by the PAY code, and only totals strictly
// above the 100000 limit are listed. Persons 1 and 2 have 60000 each and would exceed it if
// merged, but they stay apart. Person 3 has exactly 100000 because parcel 5's row with a NULL
// VIST_PAY adds nothing. Person 4 holds PAY 3, half of 200000.02, which is 100000.01 and so the
// only row.
TEST(UndocumentedControl, LimitListFromOwnerRowsKeepsNamesakesApartAndIsStrict)
{
    Project p(QString::fromLatin1(kLimitRows));
    p.state.belgesizMalik = true;
    const grid::GridTable grid = limitList(p.conn, p.state);
    ASSERT_EQ(grid.columnCount(), 5);
    const QStringList titles{grid.column(0).title, grid.column(1).title, grid.column(2).title, grid.column(3).title,
                             grid.column(4).title};
    EXPECT_EQ(titles, (QStringList{"AD", "SOYAD", "BABAAD", "DOGUM_TRH", "BELGESIZ_MIKTARI"}));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.value(0, 0).toString(), QStringLiteral("Zeki"));
    EXPECT_DOUBLE_EQ(grid.value(0, 4).toDouble(), 100000.01);
}

// In record mode the amounts come from BELGESIZ instead: person 5 gets the whole BELGESIZ_TOPLAM
// of parcel 5, 100002.5, while person 1 gets only 60000 from parcel 1.
TEST(UndocumentedControl, LimitListFromUndocumentedRecords)
{
    Project p(QString::fromLatin1(kLimitRows));
    p.state.belgesizMalik = false;
    const grid::GridTable grid = limitList(p.conn, p.state);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.value(0, 0).toString(), QStringLiteral("Can"));
    EXPECT_DOUBLE_EQ(grid.value(0, 4).toDouble(), 100002.5);
}

// Parcel 1 holds 40001 m² of dry land, under the limit. Marking block 201 irrigated moves it all
// to BELGESIZ_SULU with total 2.5 × 40001 = 100002.5 and KURU 0, which pushes its sole owner over.
// Parcel 2, with TESPIT 1, only has its KURU flag changed, and parcel 3 in block 202 is untouched.
// Marking both blocks dry then sets parcel 1 back to total = dry = 40001 and KURU 1.
TEST(UndocumentedControl, BlocksMadeIrrigatedThenDry)
{
    Project p(QStringLiteral(
        "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Ali', 'Kaya');"
        "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM, KURU) VALUES"
        " (1, 201, 1, 4, 40001, 0, 40001, 40001, 1), (2, 201, 2, 1, 500, 10, 20, 45, 1),"
        " (3, 202, 1, 4, 700, 0, 700, 700, 1);"
        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 1, 1);"));
    EXPECT_EQ(blockNumbers(p.conn), (QList<qint64>{201, 202}));

    ASSERT_TRUE(setBlocksLand(p.conn, {201}, LandKind::Irrigated, p.messenger, p.progress));
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("seçilen Adalardaki Tüm Parseller SULU Olarak İşaretlendi!!!")});
    Project::Amounts a = p.amounts(1);
    EXPECT_DOUBLE_EQ(a.sulu.toDouble(), 40001);
    EXPECT_DOUBLE_EQ(a.kuru.toDouble(), 0);
    EXPECT_DOUBLE_EQ(a.toplam.toDouble(), 100002.5);
    EXPECT_EQ(a.kuruFlag.toInt(), 0);
    a = p.amounts(2); // another determination: only KURU changes
    EXPECT_EQ(a.kuruFlag.toInt(), 0);
    EXPECT_DOUBLE_EQ(a.toplam.toDouble(), 45);
    EXPECT_EQ(p.amounts(3).kuruFlag.toInt(), 1); // another block
    // The sole owner is now over the limit.
    EXPECT_EQ(limitList(p.conn, p.state).rowCount(), 1);

    p.messenger.clear();
    ASSERT_TRUE(setBlocksLand(p.conn, {201, 202}, LandKind::Dry, p.messenger, p.progress));
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("seçilen Adalardaki Tüm Parseller KURU Olarak İşaretlendi!!!")});
    a = p.amounts(1);
    EXPECT_DOUBLE_EQ(a.kuru.toDouble(), 40001);
    EXPECT_DOUBLE_EQ(a.sulu.toDouble(), 0);
    EXPECT_DOUBLE_EQ(a.toplam.toDouble(), 40001);
    EXPECT_EQ(a.kuruFlag.toInt(), 1);
}

// An empty block list is rejected with one error message. A cancel requested before the run also
// makes it return false, and in both cases parcel 1 keeps KURU 1 and its NULL irrigated area.
TEST(UndocumentedControl, CancelledOrEmptyBlockRunWritesNothing)
{
    Project p(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, YUZOLCUM, KURU) VALUES (1, 201, 1, 4, 100, 1);"));
    EXPECT_FALSE(setBlocksLand(p.conn, {}, LandKind::Irrigated, p.messenger, p.progress));
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error).size(), 1);
    p.progress.requestCancel();
    EXPECT_FALSE(setBlocksLand(p.conn, {201}, LandKind::Irrigated, p.messenger, p.progress));
    EXPECT_EQ(p.amounts(1).kuruFlag.toInt(), 1);
    EXPECT_TRUE(p.amounts(1).sulu.isNull());
}
