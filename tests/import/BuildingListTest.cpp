// "Bina Oku (CKS)": the building list read into the work grid, ages and classes handed out, values
// by depreciation band, and the transfer to BINA and PARSEL.BINA_DEGERI; also from the command line.
#include "import/BuildingList.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::test::runCli;

namespace {

// EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value; a missing file then gives an empty array and the later checks fail.
QByteArray listBytes()
{
    QFile f(orv::test::sourcePath(QStringLiteral("tests/import/data/bina_listesi.cks")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Each test gets a new project file in its own temporary directory, holding the schema, parcels
// 101/1, 101/15 and 102/1, one depreciation row, cost classes 7 and 8, and one earlier building on
// parcel 1.
class BuildingListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("proje.tkdb"));
        db.open(path, orv::db::Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(db);
        // Parcels 101/1 (with an earlier building of value 1000), 101/15, 102/1 (locked).
        db.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, ADA, PARSEL, KILITLI) VALUES (1, 101, 1, 0), (2, 101, 15, 0), (3, 102, 1, 1);"
            "INSERT INTO ASINMA_PAYI (ID, NEVI, A_PAYI_0_3, A_PAYI_4_5, A_PAYI_6_10, A_PAYI_11_15, A_PAYI_16_20, "
            "  A_PAYI_21_30, A_PAYI_31_40, A_PAYI_41_50, A_PAYI_51_75, A_PAYI_75) VALUES "
            "  (1, 'Betonarme', 0, 5, 10, 15, 20, 25, 30, 35, 40, 50);"
            "INSERT INTO BIRIM_FIYAT (ID, NEVI, DEGER, TIP) VALUES (7, 'Konut', 500, 1), (8, 'Sınıfsız', 300, 99);"
            "INSERT INTO BINA (PARSEL_ID, BIRIM_F_ID, BINA_M2, BINA_YAS, ASINMA, DEGER) VALUES (1, 7, 2, 0, 0, 1000);"));
    }

    // Reads the sample list, gives every row the same age and cost class 7 (500 per unit in
    // SetUp), and values them; the default age 25 falls in the 21 to 30 band, which is 25 percent.
    BuildingGrid readAndValue(const QString& age = QStringLiteral("25"))
    {
        BuildingListRead read = readBuildingList(listBytes(), db);
        EXPECT_FALSE(read.error);
        setBuildingAges(read.rows, age);
        setBuildingCostClass(read.rows, QStringLiteral("7"));
        EXPECT_TRUE(computeBuildingRows(db, read.rows).ok);
        return read.rows;
    }

    // Converts the scalar result of COUNT(*) queries for direct comparison.
    qint64 count(const QString& sql) { return db.scalar(sql).toLongLong(); }

    // Declared first, so it is destroyed last, after db has closed the file that lives inside it.
    QTemporaryDir dir;
    QString path;
    orv::db::Connection db;
    orv::NullProgress progress;
};

} // namespace

TEST_F(BuildingListTest, ReadsRowsCarriesBlocksAndFindsParcels)
{
    // Reading already consults the project: the seventh cell holds the matching PARSEL ID from
    // SetUp (1, 1, 2, 3) or YOK for 999/4, which has no parcel; the last four cells stay empty
    // until age, class and value are set, and areas keep their comma decimals.
    const BuildingListRead read = readBuildingList(listBytes(), db);
    ASSERT_FALSE(read.error);
    ASSERT_TRUE(read.tableFound);
    const BuildingGrid expected = {
        {"1", "101", "1", "120,50", "G19-Ç-1", "1", "1", "", "", "", ""},
        {"2", "101", "1", "80", "G19-Ç-1", "2", "1", "", "", "", ""},
        {"3", "101", "15", "100", "G19-Ç-1", "2", "2", "", "", "", ""},
        {"4", "999", "4", "55,25", "İ-12", "1", "YOK", "", "", "", ""},
        {"5", "102", "1", "200", "G19-Ç-2", "1", "3", "", "", "", ""},
    };
    ASSERT_EQ(read.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(read.rows[i], expected[i]) << i;
}

TEST_F(BuildingListTest, BadLineEndsReadingKeepingRowsBefore)
{
    const struct {
        const char* line;
    } cases[] = {{"\xb3 12a \xb3    3-1       \xb3   10  \xb3  P  \xb3"}, {"\xb3     \xb3    3         \xb3   10  \xb3  P  \xb3"}};
    for (const auto& c : cases) {
        QByteArray bytes = listBytes();
        const qsizetype at = bytes.indexOf("\xb3 999");
        bytes.insert(at, QByteArray(c.line) + "\r\n");
        const BuildingListRead read = readBuildingList(bytes, db);
        ASSERT_TRUE(read.error) << c.line;
        EXPECT_TRUE(read.error->startsWith(QStringLiteral("8. satır okunamadı:\n"))) << read.error->toStdString();
        EXPECT_EQ(read.rows.size(), 3u);
    }
}

TEST_F(BuildingListTest, AgesFallIntoTheirBands)
{
    const struct {
        int age;
        int percent;
    } cases[] = {{0, 0}, {3, 0}, {4, 5}, {10, 10}, {11, 15}, {20, 20}, {21, 25}, {75, 40}, {76, 50}, {10000, 50}};
    for (const auto& c : cases) {
        // Cell 7 is the age and cell 9 the cost class; area 100 with class 7 gives 50000 before
        // depreciation.
        BuildingGrid rows{{"1", "101", "15", "100", "", "1", "2", QString::number(c.age), "", "7", ""}};
        ASSERT_TRUE(computeBuildingRows(db, rows).ok) << c.age;
        EXPECT_EQ(rows[0][BAsinma], QString::number(c.percent)) << c.age;
        // Expected value is area × cost × (100 − percent) / 100, for example age 11: 100 × 500 ×
        // 85 / 100 = 42500.
        EXPECT_EQ(rows[0][BDeger], QString::number(100 * 500 * (100 - c.percent) / 100)) << c.age;
    }
    // Area 100, cost 500, 20 percent: 40000; a decimal area keeps its digits.
    BuildingGrid rows{{"1", "101", "15", "100", "", "1", "2", "18", "", "7", ""},
                      {"2", "101", "15", "12,5", "", "1", "2", "2", "", "7", ""}};
    ASSERT_TRUE(computeBuildingRows(db, rows).ok);
    EXPECT_EQ(rows[0][BDeger], QStringLiteral("40000"));
    // Area 12,5 at age 2 (0 percent) gives 12.5 × 500 = 6250, so the comma is read as a decimal
    // point.
    EXPECT_EQ(rows[1][BDeger], QStringLiteral("6250"));
}

TEST_F(BuildingListTest, ComputingStopsAtAnInvalidClassOrAge)
{
    const struct {
        const char* classId;
        const char* age;
    } cases[] = {{"99", "5"}, {"8", "5"}, {"", "5"}, {"7", "-1"}, {"7", "10001"}, {"7", "on"}, {"7", ""}};
    for (const auto& c : cases) {
        // The second row starts with a percent and value already filled in, so the check below
        // proves a failure clears them; the first row, age 5 at 5 percent, is valued as 47500.
        BuildingGrid rows{{"1", "101", "15", "100", "", "1", "2", "5", "", "7", ""},
                          {"2", "101", "15", "100", "", "2", "2", c.age, "9", c.classId, "123"}};
        const BuildingStep step = computeBuildingRows(db, rows);
        EXPECT_FALSE(step.ok) << c.classId << "/" << c.age;
        EXPECT_EQ(step.message, QStringLiteral("Bina No 2: birim fiyat veya bina yaşı geçersiz!!!"));
        EXPECT_EQ(rows[0][BDeger], QStringLiteral("47500")); // the row before keeps its value
        EXPECT_TRUE(rows[1][BAsinma].isEmpty() && rows[1][BDeger].isEmpty());
    }
}

TEST_F(BuildingListTest, TransferAddsBuildingsSumsParcelsAndLeavesLockedOut)
{
    const BuildingGrid rows = readAndValue(QStringLiteral("4")); // 5 percent
    // Ages of 4 put every row at 5 percent.
    const BuildingTransfer t = transferBuildings(db, rows, progress);
    ASSERT_TRUE(t.ok) << t.message.toStdString();
    EXPECT_EQ(t.message, QStringLiteral("AKTARIM TAMAMLANDI.LÜTFEN HARÇ HESAPLARINI TEKRAR YAPINIZ!!!"));
    EXPECT_EQ(t.buildings, 3); // 101/1 twice, 101/15; 999/4 has no parcel, 102/1 is locked
    EXPECT_EQ(t.lockedParcels, QStringList{QStringLiteral("102/1")});
    EXPECT_EQ(lockedParcelsText(t.lockedParcels), QStringLiteral("Kilitli parseller aktarılmadı: 102/1"));
    // Four rows: the building from SetUp plus the three transferred.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BINA")), 4);
    // 120,5 × 500 × 0,95 + 80 × 500 × 0,95 + the earlier 1000.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 1")).toDouble(),
                     57237.5 + 38000 + 1000);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 2")).toDouble(), 47500);
    // The locked parcel gets no sum at all, so its BINA_DEGERI stays NULL.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 3")).isNull());
    // Area 120,5 is stored as 120.5, with the age, percent and class given before the transfer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BINA WHERE PARSEL_ID = 1 AND BINA_M2 = 120.5 AND BINA_YAS = 4 "
                                   "AND ASINMA = 5 AND BIRIM_F_ID = 7")),
              1);
}

TEST_F(BuildingListTest, ARowThatDoesNotConvertRefusesTheWholeTransfer)
{
    const struct {
        int column;
        const char* text;
        const char* expected;
    } cases[] = {{BDeger, "", "Bina No 3: Değer boş"}, {BDeger, "12x", "Bina No 3: Değer"}, {BAlan, "nan", "Bina No 3: Alan"},
                 {BYas, "2,5", "Bina No 3: Yaşı"}, {BBirimF, "99", "Bina No 3: birim fiyat veya bina yaşı geçersiz"}};
    for (const auto& c : cases) {
        BuildingGrid rows = readAndValue();
        rows[2][c.column] = QString::fromUtf8(c.text);
        const BuildingTransfer t = transferBuildings(db, rows, progress);
        EXPECT_FALSE(t.ok) << c.text;
        EXPECT_TRUE(t.message.contains(QString::fromUtf8(c.expected))) << t.message.toStdString();
        // Rows 1 and 2 are valid, yet nothing is written: BINA still holds only the SetUp building
        // and parcel 1's sum stays NULL.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BINA")), 1);
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 1")).isNull());
    }
}

TEST_F(BuildingListTest, CommandLine)
{
    const QString list = dir.filePath(QStringLiteral("bina.cks"));
    QFile::copy(orv::test::sourcePath(QStringLiteral("tests/import/data/bina_listesi.cks")), list);
    // The fixture's connection is closed before the command line works on the same project file.
    db.close();
    EXPECT_TRUE(runCli({QStringLiteral("--help")}).out.contains(QStringLiteral("import-buildings PROJE DOSYA.cks")));
    // Without --age and --cost-class the command is a usage error, exit code 2, apart from exit
    // code 1 for a refused transfer.
    EXPECT_EQ(runCli({QStringLiteral("import-buildings"), path, list}).exitCode, 2);

    const auto refused = runCli({QStringLiteral("import-buildings"), path, list, QStringLiteral("--age"),
                                 QStringLiteral("5"), QStringLiteral("--cost-class"), QStringLiteral("99")});
    EXPECT_EQ(refused.exitCode, 1);
    // Class 99 is refused on the first row, so the message names Bina No 1.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Bina No 1: birim fiyat veya bina yaşı geçersiz!!!"))) << refused.err.toStdString();

    const auto done = runCli({QStringLiteral("import-buildings"), path, list, QStringLiteral("--age"), QStringLiteral("5"),
                              QStringLiteral("--cost-class"), QStringLiteral("7")});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // Three buildings go into two parcels, 101/1 and 101/15.
    EXPECT_TRUE(done.out.contains(QStringLiteral("3 bina 2 parsele aktarıldı"))) << done.out.toStdString();
    EXPECT_TRUE((done.out + done.err).contains(QStringLiteral("Kilitli parseller aktarılmadı: 102/1")));
    // Reopened after the command line has finished: the SetUp building plus the three transferred.
    db.open(path);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BINA")), 4);
}
