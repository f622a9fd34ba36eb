// The checks on the command line: undoc, blocks, check, stats, query and the block tracking sheet.
#include "ChecksFixture.h"
#include "db/Statement.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using orv::test::ChecksProject;
using orv::test::runCli;

namespace {

// One person owns three parcels. 101/1 has TESPIT 4 with BELGESIZ_TOPLAM 10000 against YUZOLCUM
// 12000, 101/3 has TESPIT 4 with total and area both 40001, and 102/1 has TESPIT 1. Block 101
// holds parcels 1 and 3, so 2 is the gap that the gaps check reports.
const char* const kRows =
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (90, 'Kocadere');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES (1, 'Ali', 'Kaya', 'Veli', '1950');"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, EDINIM, NITELIK, SOKAK_MEVKI, YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU,"
    " BELGESIZ_TOPLAM, KURU, PAFTA) VALUES (1, 101, 1, 4, 1, 1, 90, 12000, 2000, 5000, 10000, 0, 'A1'),"
    " (2, 101, 3, 4, 1, 1, 90, 40001, 0, 40001, 40001, 1, 'A1'), (3, 102, 1, 1, 1, 1, 90, 500, 0, 0, 0, 1, 'B2');"
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 1, 1), (2, 1, 1, 1), (3, 1, 1, 1);";

// A file that cannot be opened reads as empty, which no non-empty expected content matches.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The project file, closed, for the command line to open.
struct CliProject : ChecksProject {
    orv::test::TempHome home;
    QString path;
    CliProject() : ChecksProject(QString::fromUtf8(kRows)), path(state.projectPath) { conn.close(); }
};

} // namespace

TEST(ChecksCli, UndocumentedMismatchEqualizeAndLimit)
{
    CliProject p;
    const QString& project = p.path;

    // The output is tab-separated with a header row. Its first data row is 101/1 with area 12000,
    // the parcel whose total 10000 differs from its area.
    auto r = runCli({QStringLiteral("undoc"), QStringLiteral("mismatch"), project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("ADA\tPARSEL\tYUZOLCUM\tHa\tm\tdm\tBELGESIZ_SULU\tBELGESIZ_KURU\t"
                                                "BELGESIZ_TOPLAM\tTESPIT_TURU\n101\t1\t12000\t")))
        << r.out.toStdString();

    // The confirmation is answered from the command line: --no gives exit code 1 and the cancel
    // message, and --yes lets the equalize run and exit 0.
    r = runCli({QStringLiteral("--no"), QStringLiteral("undoc"), QStringLiteral("equalize"), project});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Güncelleme İptal Edildi!!!"))) << r.out.toStdString();

    r = runCli({QStringLiteral("--yes"), QStringLiteral("undoc"), QStringLiteral("equalize"), project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Belgesiz Miktarları Yüzölçüme eşitlendi!!!")));

    // Block 101 is marked irrigated before the limit is computed, so the limit uses the equalized
    // areas with the irrigated factor: 30000 + 100002,5 = 130002,5, printed with a decimal comma.
    r = runCli({QStringLiteral("blocks"), QStringLiteral("irrigated"), project, QStringLiteral("101")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = runCli({QStringLiteral("undoc"), QStringLiteral("limit"), project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 12000 × 2.5 + 40001 × 2.5 irrigated.
    EXPECT_EQ(r.out, QStringLiteral("AD\tSOYAD\tBABAAD\tDOGUM_TRH\tBELGESIZ_MIKTARI\nAli\tKaya\tVeli\t1950\t130002,5\n"));
    // With --record-based the same data gives the header row and no person.
    r = runCli({QStringLiteral("undoc"), QStringLiteral("limit"), project, QStringLiteral("--record-based")});
    EXPECT_EQ(r.out, QStringLiteral("AD\tSOYAD\tBABAAD\tDOGUM_TRH\tBELGESIZ_MIKTARI\n"));

    // "10x" is not a number; the run must end with exit code 2, as the duplicates check with
    // --multi-page must further down.
    r = runCli({QStringLiteral("blocks"), QStringLiteral("dry"), project, QStringLiteral("10x")});
    EXPECT_EQ(r.exitCode, 2);
}

TEST(ChecksCli, CheckFilesStatsQueryBlocksAndSheet)
{
    CliProject p;
    const QString& project = p.path;

    // Without --out the gap list lands beside the project. Block 101 lists 2 as missing, and block
    // 102, holding only parcel 1, lists nothing.
    auto r = runCli({QStringLiteral("check"), QStringLiteral("gaps"), project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(p.dir.filePath(QStringLiteral("eksik_parsel_listesi.txt"))),
              QByteArray("ADA daki Eksik Parseller Listesi\n\n--------------\n101\n2, \n\n--------------\n102\n\n"));
    const QString out = p.dir.filePath(QStringLiteral("liste.txt"));
    // --out sends the check list to the given path instead of the default name.
    r = runCli({QStringLiteral("check"), QStringLiteral("list"), project, QStringLiteral("--out"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(out).startsWith("Çift Girilmiş Parseller:\n....."));

    r = runCli({QStringLiteral("check"), QStringLiteral("minutes"), project});
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 4); // header and the three parcels without minutes
    r = runCli({QStringLiteral("check"), QStringLiteral("duplicates"), project, QStringLiteral("--multi-page")});
    EXPECT_EQ(r.exitCode, 2);

    // The parcels fall in blocks 101 and 102, so the block count is 2.
    r = runCli({QStringLiteral("stats"), project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Projedeki Toplam Ada Adedi: 2\n"))) << r.out.toStdString();

    // All three parcels point to the Kocadere row (ID 90), so only the block filter narrows the
    // result, to the two parcels of 101; three lines fit a header plus those two.
    r = runCli({QStringLiteral("query"), project, QStringLiteral("--ada"), QStringLiteral("101"), QStringLiteral("--mevkii"),
                QStringLiteral("Kocadere")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 3);

    // Without a sub-command, blocks counts parcels per block: 101 has 2 and 102 has 1.
    r = runCli({QStringLiteral("blocks"), project});
    EXPECT_EQ(r.out, QStringLiteral("ADA\tPARSEL_ADEDI\n101\t2\n102\t1\n"));

    // The ADAIZLE sheet is printed twice. The PDF is checked only by its %PDF signature, and the
    // text dump for the heading, for KARKIN from the template's work area, and for "Düşünce".
    const QString pdf = p.dir.filePath(QStringLiteral("ada.pdf"));
    r = runCli({QStringLiteral("print"), QStringLiteral("ADAIZLE"), project, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
    const QString dump = p.dir.filePath(QStringLiteral("ada.txt"));
    r = runCli({QStringLiteral("print"), QStringLiteral("ADAIZLE"), project, QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(readAll(dump));
    EXPECT_TRUE(text.contains(QStringLiteral("ADA İZLEME CETVELİ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KARKIN")));
    EXPECT_TRUE(text.contains(QStringLiteral("Düşünce")));
}
