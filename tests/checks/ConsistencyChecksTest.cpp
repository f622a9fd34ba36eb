/*
 * Checks the consistency reports on a project made from the template plus fixed rows. The grids of
 * duplicate parcels and of parcels with missing or several minutes pages are tested, and the check
 * list and gap list files are compared byte for byte. The report writers' behaviour on an
 * unwritable path and over an older file is tested as well. writeCheckList and writeGapList return
 * a ReportFile whose ok flag and path are checked, while checkListText returns the list text
 * directly. Each test builds its own ChecksProject in a temporary folder, so the tests share no
 * data.
 */
#include "checks/ConsistencyChecks.h"

#include "ChecksFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::checks;
using orv::test::ChecksProject;

namespace {

// 101/2 entered twice (ids 2 and 3); 101/1 complete; 102/5 undocumented with a dry area that does
// not add up.
const char* const kRows =
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD) VALUES (1, 'Ali', 'Kaya', 'Veli'), (2, 'Ayşe', 'Demir', NULL);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, Ha, m, dm, NITELIK, SOKAK_MEVKI, HARCA_ESAS_DEGER, TESPIT, YUZOLCUM,"
    " BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES"
    " (1, 101, 1, 'A1', '-', '1000', '00', 1, 1, 500, 1, 1000, 0, 0, 0),"
    " (2, 101, 2, 'A1', '-', '0200', '00', NULL, 1, 0, 1, 200, 0, 0, 0),"
    " (3, 101, 2, 'A2', '-', '0300', '50', 1, 0, NULL, 1, 300.5, 0, 0, 0),"
    " (4, 102, 5, 'B1', '-1-', '2000', '00', 1, 1, 1234.5, 4, 12000, 2000, 5000, 10000);"
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 1, 1), (2, 2, 0, 1), (4, 1, 1, NULL);"
    "INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM) VALUES (1, 'a'), (4, 'b'), (4, 'c');";

// A missing file reads as the marker "<yok>" rather than as empty, so it cannot pass a check that
// expects an empty or short file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// The 71-dot line that separates the sections of the check list.
const QByteArray kDots(71, '.');

} // namespace

// Rows 2 and 3 share 101/2, so both appear in the duplicate grid, with column 2 giving pafta A1
// and then A2. PARSEL_TUTANAK has rows only for ids 1 and 4, so both 101/2 rows lack minutes. Id 4
// (102/5) has two pages, 'b' and 'c', so its TutanakSayisi is 2.
TEST(ConsistencyChecks, DuplicatesAndMinutesGrids)
{
    ChecksProject p(QString::fromUtf8(kRows));
    const grid::GridTable dup = duplicateParcels(p.conn);
    EXPECT_EQ(ChecksProject::blockParcels(dup), (QStringList{"101/2", "101/2"}));
    EXPECT_EQ(dup.column(2).title, QStringLiteral("Pafta"));
    EXPECT_EQ(dup.value(1, 2).toString(), QStringLiteral("A2"));

    EXPECT_EQ(ChecksProject::blockParcels(parcelsWithoutMinutes(p.conn)), (QStringList{"101/2", "101/2"}));
    const grid::GridTable several = parcelsWithSeveralMinutesPages(p.conn);
    EXPECT_EQ(ChecksProject::blockParcels(several), QStringList{"102/5"});
    EXPECT_EQ(several.column(2).title, QStringLiteral("TutanakSayisi"));
    EXPECT_EQ(several.value(0, 2).toInt(), 2);
}

TEST(ConsistencyChecks, CheckListByteForByte)
{
    ChecksProject p(QString::fromUtf8(kRows));
    // An empty path makes the writer use Kontrol_listesi.txt in the project folder.
    const ReportFile file = writeCheckList(p.conn, p.state, {}, p.messenger, p.progress);
    ASSERT_TRUE(file.ok) << p.messenger.texts().join('\n').toStdString();
    EXPECT_EQ(file.path, p.dir.filePath(QStringLiteral("Kontrol_listesi.txt")));
    // Traced from kRows: MALIK has no row for id 3, so one 101/2 lacks an owner. The owner of id 2
    // has PAY 0, and the NULL BABAAD leaves "Ayşe Demir " with a trailing space. The owner of id 4
    // has a NULL VIST_PAY. HARCA_ESAS_DEGER is 0 for id 2 and NULL for id 3, which prints empty.
    // Id 2 has a NULL NITELIK and id 3 has SOKAK_MEVKI 0. Each section but the last ends with a
    // dot line.
    const QByteArray expected = QByteArray("Çift Girilmiş Parseller:\n"
                                           "101/2\n"
                                           "101/2\n") +
                                kDots + "\n" +
                                "Tutanağı Eksik Parseller:\n"
                                "101/2\n"
                                "101/2\n" +
                                kDots + "\n" +
                                "Maliği Eksik Parseller:\n"
                                "101/2\n" +
                                kDots + "\n" +
                                "Hissesi Boş Olan Parsel Malikleri:\n"
                                "101/2--->Ayşe Demir \n"
                                "102/5--->Ali Kaya Veli\n" +
                                kDots + "\n" +
                                "Harca Esas Değeri Hesaplanmamış Parseller:\n"
                                "101/2--->0\n"
                                "101/2--->\n" +
                                kDots + "\n" +
                                "Belgesiz Miktarı Yüzölçümden Farklı Olan Parseller:\n"
                                "102/5---> PARSEL ALANI:12000// TOPLAM BELGESİZ ALANI:10000\n" +
                                kDots + "\n" +
                                "Niteliği veya Mevkiisi Boş Olan Parseller:\n"
                                "101/2\n"
                                "101/2\n";
    EXPECT_EQ(readAll(file.path), expected);
}

TEST(ConsistencyChecks, CheckListOfAnEmptyProjectHasHeadingsAndSeparatorsOnly)
{
    // With only the template rows every section is empty, yet all headings and dot lines remain;
    // no dot line follows the last heading.
    ChecksProject p;
    const ReportFile file = writeCheckList(p.conn, p.state, {}, p.messenger, p.progress);
    ASSERT_TRUE(file.ok);
    const QByteArray expected = QByteArray("Çift Girilmiş Parseller:\n") + kDots + "\nTutanağı Eksik Parseller:\n" + kDots +
                                "\nMaliği Eksik Parseller:\n" + kDots + "\nHissesi Boş Olan Parsel Malikleri:\n" + kDots +
                                "\nHarca Esas Değeri Hesaplanmamış Parseller:\n" + kDots +
                                "\nBelgesiz Miktarı Yüzölçümden Farklı Olan Parseller:\n" + kDots +
                                "\nNiteliği veya Mevkiisi Boş Olan Parseller:\n";
    EXPECT_EQ(readAll(file.path), expected);
}

TEST(ConsistencyChecks, MismatchSectionListsAnEmptyIrrigatedArea)
{
    // BELGESIZ_SULU is NULL while the total is 1000, and the area 1500.5 differs from the total
    // and prints as 1500,5.
    ChecksProject p(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, SOKAK_MEVKI, HARCA_ESAS_DEGER, TESPIT,"
                                   " YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM) VALUES"
                                   " (1, 7, 3, 1, 1, 10, 4, 1500.5, NULL, 1000, 1000);"));
    const QByteArray text = checkListText(p.conn, p.progress);
    EXPECT_TRUE(text.contains("Belgesiz Miktarı Yüzölçümden Farklı Olan Parseller:\n"
                              "7/3---> PARSEL ALANI:1500,5// TOPLAM BELGESİZ ALANI:1000\n"))
        << text.toStdString();
}

TEST(ConsistencyChecks, GapListByteForByte)
{
    // Traced: block 1 holds 0, 1, 2, 5, so 3 and 4 are missing. Block 2 holds 3 and 4, so 1 and 2
    // are missing. Block 3 is full, and block 4 holds only 0 and lists nothing. Block 5 holds 2,
    // 2, 4, so 1 and 3 are missing whatever the order or duplicates. The NULL block gets no
    // section. Every number ends with ", " and every block starts with a blank line and dashes.
    ChecksProject p(QStringLiteral(
        "INSERT INTO PARSEL (ADA, PARSEL) VALUES (1, 0), (1, 1), (1, 2), (1, 5),"  // a gap inside; parcel 0 is no gap
        " (2, 3), (2, 4),"                                                         // gaps at the start
        " (3, 1), (3, 2), (3, 3),"                                                 // a full block
        " (4, 0),"                                                                 // only parcel 0
        " (5, 4), (5, 2), (5, 2),"                                                 // a duplicate, out of order
        " (NULL, 9);"));
    const ReportFile file = writeGapList(p.conn, p.state, {}, p.messenger, p.progress);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.path, p.dir.filePath(QStringLiteral("eksik_parsel_listesi.txt")));
    EXPECT_EQ(readAll(file.path), QByteArray("ADA daki Eksik Parseller Listesi\n"
                                             "\n--------------\n1\n3, 4, \n"
                                             "\n--------------\n2\n1, 2, \n"
                                             "\n--------------\n3\n\n"
                                             "\n--------------\n4\n\n"
                                             "\n--------------\n5\n1, 3, \n"));
}

// The folders yok/klasor do not exist, so both writers fail, one per pass of the loop. blgUyar is
// set before each call and must hold afterwards. The messenger is cleared per pass, so each writer
// must give exactly one error, and no file may be left at the path.
TEST(ConsistencyChecks, UnwritableReportRestoresTheSwitchAndShowsTheSystemMessage)
{
    ChecksProject p(QString::fromUtf8(kRows));
    const QString bad = p.dir.filePath(QStringLiteral("yok/klasor/Kontrol_listesi.txt"));
    for (const bool gaps : {false, true}) {
        p.state.blgUyar = true;
        p.messenger.clear();
        const ReportFile file = gaps ? writeGapList(p.conn, p.state, bad, p.messenger, p.progress)
                                     : writeCheckList(p.conn, p.state, bad, p.messenger, p.progress);
        EXPECT_FALSE(file.ok);
        EXPECT_TRUE(p.state.blgUyar);
        const QStringList errors = p.messenger.texts(RecordingMessenger::Kind::Error);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("yazılamadı"))) << errors[0].toStdString();
        EXPECT_FALSE(QFile::exists(bad));
    }
}

// The older file is 5000 bytes; the result must be exactly the heading of an empty project's gap
// list, so no old bytes remain after it and no byte order mark comes before it.
TEST(ConsistencyChecks, ReportOverwritesAnOlderFileWithoutByteOrderMark)
{
    ChecksProject p;
    const QString path = p.dir.filePath(QStringLiteral("eksik_parsel_listesi.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(writeGapList(p.conn, p.state, {}, p.messenger, p.progress).ok);
    EXPECT_EQ(readAll(path), QByteArray("ADA daki Eksik Parseller Listesi\n"));
}
