// The parcel list import on a small project: staging, both transfer modes with their exact results,
// the list of changed areas, and all-or-nothing on failure.
#include "import/ParcelListImport.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::RecordingMessenger;

namespace {

class ParcelListImportTest : public ::testing::Test {
protected:
    // The leftover PARSEL_GEO row lets tests check that reading a list clears it.
    void SetUp() override
    {
        db.open(dir.filePath(QStringLiteral("proje.tkdb")), orv::db::Connection::Mode::ReadWriteCreate);
        createTables();
        // Three parcels: a plain one, an undocumented one with an irrigated part, and an
        // undocumented one without totals yet.
        db.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, TESPIT, KURU, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES "
            "(101, 1, 'P1', 1000, '-', '1000', '00', 1, 0, 0, 0, 0),"
            "(101, 2, 'P1', 500, '-', '0500', '00', 4, 0, 100, 400, 650),"
            "(102, 1, 'P2', 2000, '-', '2000', '00', 4, 0, 0, 0, 0);"
            // A row left by an earlier read that never reached the list screen.
            "INSERT INTO PARSEL_GEO (ADA, PARSEL, PAFTA, YUZOLCUM) VALUES (999, 9, 'ESKI', 1);"));
    }

    void createTables() { orv::db::schema::createSchema(db); }

    // Every call overwrites the same liste.IMR in the test directory.
    QString writeList(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("liste.IMR"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Stages three IMR lines: 101/1 at its current area 1000, 101/2 changed from 500 to 600,5, and
    // the new 103/5; the messenger is cleared so tests see only later messages.
    void stageTheList()
    {
        CksLayout layout;
        orv::NullProgress progress;
        const StageResult r = stageParcelList(db, writeList("101 1 1000 P1N\r\n101 2 600,5 P1N\r\n103 5 12345,678 P3\r\n"),
                                              ParcelListKind::Imr, layout, {}, messenger, progress);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.staged, 3);
        messenger.clear();
    }

    // Returns each PARSEL row as one space-joined line in ID order, with NULL shown as ∅ so it
    // differs from an empty text.
    QStringList parcels()
    {
        QStringList out;
        db.forEach(QStringLiteral("SELECT ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, TESPIT, KURU, BELGESIZ_SULU, "
                                  "BELGESIZ_KURU, BELGESIZ_TOPLAM FROM PARSEL ORDER BY ID"),
                   {}, [&out](orv::db::Statement& st) {
                       QStringList cells;
                       for (int c = 0; c < st.columnCount(); ++c)
                           cells << (st.isNull(c) ? QStringLiteral("∅") : st.text(c));
                       out << cells.join(QLatin1Char(' '));
                   });
        return out;
    }

    int stagedCount() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")).toInt(); }

    QTemporaryDir dir;
    orv::db::Connection db;
    RecordingMessenger messenger;
};

} // namespace

// The leftover 999/9 row must be gone before the new rows are staged.
TEST_F(ParcelListImportTest, ReadingEmptiesTheStagingTableFirst)
{
    stageTheList();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO WHERE ADA = 999")).toInt(), 0);
    QStringList staged;
    db.forEach(QStringLiteral("SELECT ADA, PARSEL, PAFTA, YUZOLCUM, ha, m, dm FROM PARSEL_GEO ORDER BY ID"), {},
               [&staged](orv::db::Statement& st) {
                   QStringList cells;
                   for (int c = 0; c < st.columnCount(); ++c)
                       cells << st.text(c);
                   staged << cells.join(QLatin1Char(' '));
               });
    // 12345,678 is stored as 12345.68 and split into the cells -1-, 2345 and 68; 600.5 gives -,
    // 0600 and 50, the middle cell padded to four digits.
    EXPECT_EQ(staged, QStringList({QStringLiteral("101 1 P1N 1000.0 - 1000 00"), QStringLiteral("101 2 P1N 600.5 - 0600 50"),
                                   QStringLiteral("103 5 P3 12345.68 -1- 2345 68")}));
    // Only 101/1 and 101/2 have a parcel in the project; 103/5 does not.
    int matched = 0;
    db.forEach(matchedStagingSql(), {}, [&matched](orv::db::Statement&) { ++matched; });
    EXPECT_EQ(matched, 2);
}

TEST_F(ParcelListImportTest, AddNewAddsOnlyNewParcels)
{
    stageTheList();
    const TransferResult r = transferParcels(db, TransferMode::AddNew, dir.path(), messenger);
    ASSERT_TRUE(r.ok);
    // Only 103/5 is new.
    EXPECT_EQ(r.added, 1);
    // Matched parcels keep their sheet and area and become dry land; the undocumented parcel
    // without a total takes its area as dry undocumented area.
    EXPECT_EQ(parcels(), QStringList({
                             QStringLiteral("101 1 P1 1000.0 - 1000 00 1 1 0.0 0.0 0.0"),
                             QStringLiteral("101 2 P1 500.0 - 0500 00 4 1 100.0 400.0 650.0"),
                             QStringLiteral("102 1 P2 2000.0 - 2000 00 4 0 0.0 2000.0 2000.0"),
                             QStringLiteral("103 5 P3 12345.68 -1- 2345 68 ∅ 1 ∅ ∅ ∅"),
                         }));
    EXPECT_EQ(stagedCount(), 0);
    // Adding writes no changed-areas file.
    EXPECT_TRUE(r.changedAreasFile.isEmpty());
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Parsel Bilgileri Sisteme Kaydedildi.")});
}

TEST_F(ParcelListImportTest, UpdateMatchedUpdatesSheetAndAreaAndListsChangedAreas)
{
    stageTheList();
    const TransferResult r = transferParcels(db, TransferMode::UpdateMatched, dir.path(), messenger);
    ASSERT_TRUE(r.ok);
    // Both matched parcels are updated, 101/1 even though its area is unchanged.
    EXPECT_EQ(r.updated, 2);
    // 101/2: dry undocumented area = 600.5 − 100, total = 500.5 + 100 × 2.5. 102/1 is not on the
    // list but is an undocumented parcel whose areas did not add up. 103/5 is not added.
    EXPECT_EQ(parcels(), QStringList({
                             QStringLiteral("101 1 P1N 1000.0 - 1000 00 1 0 0.0 0.0 0.0"),
                             QStringLiteral("101 2 P1N 600.5 - 0600 50 4 0 100.0 500.5 750.5"),
                             QStringLiteral("102 1 P2 2000.0 - 2000 00 4 0 0.0 2000.0 2000.0"),
                         }));
    EXPECT_EQ(stagedCount(), 0);
    // Only 101/2 changed area, so it is the one change and the one data row of the file.
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.changedAreasFile, dir.filePath(QStringLiteral("yuzolcum_degisenler.slk")));
    QFile f(r.changedAreasFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The list is a SYLK file: an ID record, four header cells in row 1, the ADA, PARSEL, old and
    // new area of 101/2 in row 2, and an E record at the end.
    EXPECT_EQ(f.readAll(), QByteArray("ID;PCALCOOO32\r\n"
                                      "C;Y1;X1;K\"ADA\"\r\nC;Y1;X2;K\"PARSEL\"\r\nC;Y1;X3;K\"Eski_Yuzolcum\"\r\n"
                                      "C;Y1;X4;K\"Yeni_Yuzolcum\"\r\n"
                                      "C;Y2;X1;K101\r\nC;Y2;X2;K2\r\nC;Y2;X3;K500\r\nC;Y2;X4;K600.5\r\n"
                                      "E\r\n"));
    // The warning about changed areas comes before the saved message.
    EXPECT_EQ(messenger.texts(), QStringList({QStringLiteral("DİKKAT Yüzölçümü Değişen Parseller Var!!! \n"
                                                             "Lütfen Harç Hesaplarını ve Belgesiz Miktarlarını Kontrol Ediniz!!!"),
                                              QStringLiteral("Parsel Bilgileri Sisteme Kaydedildi.")}));
}

TEST_F(ParcelListImportTest, AFailedTransferLeavesTheProjectAsItWas)
{
    stageTheList();
    const QStringList before = parcels();
    // The trigger aborts the first update of KURU, which the add mode makes to matched parcels.
    db.execScript(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE OF KURU ON PARSEL BEGIN SELECT RAISE(ABORT, 'boom'); END;"));
    const TransferResult r = transferParcels(db, TransferMode::AddNew, dir.path(), messenger);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(parcels(), before);
    // Staging keeps its three rows, so the list can be transferred again once the cause is
    // removed.
    EXPECT_EQ(stagedCount(), 3);
    // Exactly one error, carrying the trigger's message.
    ASSERT_EQ(messenger.texts(RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(messenger.texts().front().contains(QStringLiteral("boom")));
}

TEST_F(ParcelListImportTest, CancelEmptiesTheStagingTable)
{
    stageTheList();
    const QStringList before = parcels();
    cancelParcelList(db, messenger);
    EXPECT_EQ(stagedCount(), 0);
    EXPECT_EQ(parcels(), before);
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Parsel Bilgileri Girişi İptal Edildi.")});
}

TEST_F(ParcelListImportTest, AParcelListedTwiceIsAddedOnce)
{
    CksLayout layout;
    orv::NullProgress progress;
    // 103/5 appears twice; a warning says the first line will be used.
    stageParcelList(db, writeList("103 5 100 P3\r\n103 5 200 P4\r\n"), ParcelListKind::Imr, layout, {}, messenger, progress);
    EXPECT_EQ(messenger.texts(RecordingMessenger::Kind::Warning),
              QStringList{QStringLiteral("103/5 parseli listede birden fazla kez geçiyor; ilk satırı aktarılacak.")});
    transferParcels(db, TransferMode::AddNew, dir.path(), messenger);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ADA = 103")).toInt(), 1);
    // Sheet P3 is from the first line, not P4 from the second.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT PAFTA FROM PARSEL WHERE ADA = 103")).toString(), QStringLiteral("P3"));
}

TEST_F(ParcelListImportTest, UpdateAppliesAndListsOnlyTheFirstRowOfAParcelListedTwice)
{
    CksLayout layout;
    orv::NullProgress progress;
    // Update with 101/2 listed twice: only the first line (700, P7) counts.
    stageParcelList(db, writeList("101 2 700 P7\r\n101 2 800 P8\r\n"), ParcelListKind::Imr, layout, {}, messenger, progress);
    const TransferResult r = transferParcels(db, TransferMode::UpdateMatched, dir.path(), messenger);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.updated, 1);
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.changes.front().newArea.toDouble(), 700.0);
    // Dry undocumented area 700 − 100 = 600 and total 600 + 100 × 2.5 = 850.
    EXPECT_EQ(parcels().at(1), QStringLiteral("101 2 P7 700.0 - 0700 00 4 0 100.0 600.0 850.0"));
}

TEST_F(ParcelListImportTest, LongListsAreStagedWhole)
{
    // More rows than one insert statement takes, and a remainder.
    QByteArray list;
    // Parcel i of block 200 gets area i,5 and sheet Pi.
    for (int i = 1; i <= 250; ++i)
        list += "200 " + QByteArray::number(i) + " " + QByteArray::number(i) + ",5 P" + QByteArray::number(i) + "\r\n";
    CksLayout layout;
    orv::NullProgress progress;
    const StageResult staged = stageParcelList(db, writeList(list), ParcelListKind::Imr, layout, {}, messenger, progress);
    EXPECT_EQ(staged.staged, 250);
    // Samples the first and last rows and each pair around 100 and 200, so rows lost at a
    // statement boundary would show.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT GROUP_CONCAT(PARSEL || ':' || YUZOLCUM || ':' || PAFTA, ' ') FROM "
                                       "(SELECT * FROM PARSEL_GEO WHERE PARSEL IN (1, 100, 101, 200, 201, 250) ORDER BY ID)"))
                  .toString(),
              QStringLiteral("1:1.5:P1 100:100.5:P100 101:101.5:P101 200:200.5:P200 201:201.5:P201 250:250.5:P250"));
    // Every parcel number is staged once.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT PARSEL) FROM PARSEL_GEO WHERE ADA = 200")).toInt(), 250);
    const TransferResult r = transferParcels(db, TransferMode::AddNew, dir.path(), messenger);
    EXPECT_EQ(r.added, 250);
}

TEST_F(ParcelListImportTest, ReadErrorsAreReportedAndEarlierRowsStaged)
{
    CksLayout layout;
    orv::NullProgress progress;
    const StageResult bad = stageParcelList(db, writeList("103 5 100 P3\r\n103 X 200 P4\r\n"), ParcelListKind::Imr,
                                            layout, {}, messenger, progress);
    EXPECT_TRUE(bad.ok);
    EXPECT_TRUE(bad.stoppedAtError);
    EXPECT_EQ(bad.staged, 1);
    EXPECT_EQ(messenger.texts(RecordingMessenger::Kind::Error), QStringList{QStringLiteral("2. satır okunamadı:\n103 X 200 P4")});

    messenger.clear();
    // A missing file gives ok false and a single message naming the file.
    const StageResult missing = stageParcelList(db, dir.filePath(QStringLiteral("yok.cks")), ParcelListKind::Cks, layout,
                                                {}, messenger, progress);
    EXPECT_FALSE(missing.ok);
    ASSERT_EQ(messenger.texts().size(), 1);
    EXPECT_TRUE(messenger.texts().front().startsWith(QStringLiteral("Dosya açılamadı: ")));
}
