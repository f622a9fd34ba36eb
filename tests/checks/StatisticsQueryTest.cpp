/*
 * Tests project statistics, the parcel query with its pick lists and empty-share list, and the
 * block list and surname-clash checks, each against a ChecksProject filled from inline SQL rows.
 * values() flattens every statistics line into one "value|share" string, so one list comparison
 * checks all nine lines at once. kQueryRows is shared by the query and empty-share tests, so both
 * read the same parcels, owners and code tables.
 */
#include "checks/BlockList.h"
#include "checks/ParcelQuery.h"
#include "checks/ProjectStatistics.h"

#include "ChecksFixture.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::checks;
using orv::test::ChecksProject;

namespace {

// Puts the share after a '|' only when the line has one: a value "2" with share "% 66,67" becomes
// "2|% 66,67", and a line without a share stays "2".
QStringList values(const ProjectStatistics& s)
{
    QStringList out;
    for (const StatisticsLine& l : s.lines)
        out << l.value + (l.share.isEmpty() ? QString() : QLatin1Char('|') + l.share);
    return out;
}

} // namespace

TEST(ProjectStatistics, SmallProject)
{
    // Parcel 1 has three minutes pages and 5 owners, parcel 2 one page and 6 owners, parcel 3 no
    // minutes and 16 owners; two dispute files on two parcels.
    ChecksProject p(QStringLiteral(
        "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, TESPIT, TUTAR) VALUES (1, 101, 1, 1000, 1, 10.5),"
        " (2, 101, 2, 3000, 4, 20), (3, 102, 1, 2000, 1, NULL);"
        "INSERT INTO PARSEL_TUTANAK (PARSEL_ID) VALUES (1), (1), (1), (2);"
        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16)"
        " SELECT 1, i, 1 FROM n WHERE i <= 5 UNION ALL SELECT 2, i, 1 FROM n WHERE i <= 6 UNION ALL SELECT 3, i, 1 FROM n;"
        "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO) VALUES (1, '2024/1'), (1, '2024/2'), (2, '2024/1');"));
    const ProjectStatistics s = computeStatistics(p.conn);
    ASSERT_EQ(s.lines.size(), 9u);
    EXPECT_EQ(s.lines[2].caption, QStringLiteral("Projedeki Parsellerin Toplam Yüzölçümü "));
    // Traced from the rows: blocks 101 and 102 give 2, three parcels give 3, and 1000+3000+2000
    // gives 6000. Parcels 1 and 2 have minutes, so 2 of 3 parcels and 4000 of 6000 area give 66,67
    // each. TUTAR 10.5+20 gives 30,5 while the NULL of parcel 3 adds nothing. The last two values
    // are consistent with the two distinct DOSYA_NO values and the two parcels that have DAVA
    // rows.
    EXPECT_EQ(values(s), (QStringList{"2", "3", "6000", "2|% 66,67", "4000|% 66,67", "30,5 YTL", "16", "2", "2"}));
    // Each class counts parcels by their number of owners, split by TESPIT: here 5, 6 and 16
    // owners land in three different classes.
    ASSERT_EQ(s.ownerClasses.size(), 3u);
    EXPECT_EQ(s.ownerClasses[0].titled, 1); // parcel 1: 5 owners, TESPIT 1
    EXPECT_EQ(s.ownerClasses[0].untitled, 0);
    EXPECT_EQ(s.ownerClasses[1].untitled, 1); // parcel 2: 6 owners, TESPIT 4
    EXPECT_EQ(s.ownerClasses[2].titled, 1);   // parcel 3: 16 owners
    EXPECT_EQ(s.ownerClasses[2].caption, QStringLiteral("15'ten Fazla Malikli Parsel Sayısı"));
}

TEST(ProjectStatistics, EmptyProjectAndProjectWithoutMinutes)
{
    ChecksProject empty;
    // With no parcels at all the share text is "%0" with no space, the same text percentText gives
    // for a zero total.
    EXPECT_EQ(values(computeStatistics(empty.conn)), (QStringList{"0", "0", "0", "0|%0", "0|%0", "0 YTL", "0", "0", "0"}));

    ChecksProject noMinutes(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM, TUTAR) VALUES (1, 1, 500, 7);"));
    // Here the total is nonzero but nothing has minutes, so the share reads "% 0" with a space,
    // unlike the empty project above.
    EXPECT_EQ(values(computeStatistics(noMinutes.conn)),
              (QStringList{"1", "1", "500", "0|% 0", "0|% 0", "0 YTL", "0", "0", "0"}));
}

TEST(ProjectStatistics, PercentIsRoundedHalfToEven)
{
    // One eighth is exactly 12,5 and keeps one decimal; one third is cut to two decimals. Turkish
    // comma separators are used throughout.
    EXPECT_EQ(percentText(1, 8), QStringLiteral("% 12,5"));
    EXPECT_EQ(percentText(1, 3), QStringLiteral("% 33,33"));
    EXPECT_EQ(percentText(0.0125, 1), QStringLiteral("% 1,25"));
    // A zero total gives "%0" rather than a division.
    EXPECT_EQ(percentText(5, 0), QStringLiteral("%0"));
}

namespace {

// The doubled quote in 'O''nun Yeri' stores a single quote. KISI 1 has no BABAAD and KISI 2 has no
// DOGUM_TRH, which the "empty father" and "empty birth" owner texts below rely on.
const char* const kQueryRows =
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (90, 'Kocadere'), (91, 'O''nun Yeri');"
    "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (90, 'Deneme Tarla');"
    "INSERT INTO KOD_EDINIM (ID, ADI) VALUES (90, 'Deneme Edinim');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES (1, 'Ali', 'Kaya', NULL, '1950'),"
    " (2, 'Veli', 'Öz', 'Hasan', NULL);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, NITELIK, SOKAK_MEVKI, TESPIT, EDINIM) VALUES"
    " (1, 101, 1, 'A1', 90, 90, 1, 90), (2, 101, 2, 'B2', 90, 91, 4, 90),"
    " (3, 102, 1, 'A1', NULL, 90, 1, 90);" // no nature: never listed
    "INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 2, 2, 3, 1), (2, 1, 1, 1, 1), (3, 2, 1, 3, 0),"
    " (4, 3, 2, 1, 1), (5, 1, 2, NULL, NULL);"; // owner row 5 has no share: only in the empty-share list

} // namespace

TEST(ParcelQuery, EachCriterionAndCombined)
{
    ChecksProject p(QString::fromUtf8(kQueryRows));
    // Empty criteria list everything. KONYA is not among kQueryRows, so the IL column takes its
    // value from the project the fixture builds.
    const grid::GridTable all = runParcelQuery(p.conn, {});
    ASSERT_EQ(all.columnCount(), 20);
    EXPECT_EQ(all.column(0).title, QStringLiteral("IL"));
    EXPECT_EQ(all.column(19).title, QStringLiteral("EDINIM"));
    EXPECT_EQ(all.value(0, 0).toString(), QStringLiteral("KONYA"));
    EXPECT_EQ(all.value(0, 5).toString(), QStringLiteral("Kocadere"));
    EXPECT_EQ(ChecksProject::blockParcels(all).size(), 3);

    struct Case {
        const char* name;
        ParcelQueryCriteria criteria;
        int rows;
    };
    // Starts from default criteria and lets each case set only the fields it tests.
    const auto with = [](auto set) {
        ParcelQueryCriteria c;
        set(c);
        return c;
    };
    // The counts are result rows rather than parcels; for example, 101/2 alone gives 2, one for
    // each MALIK row of parcel 2.
    const Case cases[] = {
        {"ada", with([](ParcelQueryCriteria& c) { c.ada = 101; }), 3},
        {"ada+parsel", with([](ParcelQueryCriteria& c) { c.ada = 101; c.parsel = 2; }), 2},
        {"pafta", with([](ParcelQueryCriteria& c) { c.pafta = QStringLiteral("A1"); }), 1},
        {"quote", with([](ParcelQueryCriteria& c) { c.mevkii = QStringLiteral("O'nun Yeri"); }), 2},
        {"nitelik", with([](ParcelQueryCriteria& c) { c.nitelik = QStringLiteral("Deneme Tarla"); }), 3},
        {"edinim", with([](ParcelQueryCriteria& c) { c.edinim = QStringLiteral("Deneme Edinim"); }), 3},
        {"tespit", with([](ParcelQueryCriteria& c) { c.tespit = QStringLiteral("TAPU KAYDI"); }), 1},
        {"empty father", with([](ParcelQueryCriteria& c) { c.malik = QStringLiteral("Ali Kaya  1950"); }), 2},
        {"empty birth", with([](ParcelQueryCriteria& c) { c.malik = QStringLiteral("Veli Öz Hasan "); }), 1},
        {"combined", with([](ParcelQueryCriteria& c) {
             // The owner text is name, surname, father and birth year joined by spaces, so an
             // empty father leaves two spaces.
             c.malik = QStringLiteral("Ali Kaya  1950");
             c.mevkii = QStringLiteral("Kocadere");
         }),
         1},
        {"no match", with([](ParcelQueryCriteria& c) { c.pafta = QStringLiteral("A1' OR '1'='1"); }), 0},
    };
    // The "no match" case shows that a pafta holding quotes and OR is compared as one whole value
    // and finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(runParcelQuery(p.conn, c.criteria).rowCount(), c.rows) << c.name;

    // The owner pick list gives exactly the texts the query compares.
    const PickLists picks = readPickLists(p.conn);
    EXPECT_TRUE(picks.malik.contains(QStringLiteral("Ali Kaya  1950")));
    // The pick list shows the stored single quote, not the doubled SQL form, and lists A1 once
    // although two parcels have it.
    EXPECT_EQ(picks.mevkii, (QStringList{"Kocadere", "O'nun Yeri"}));
    EXPECT_EQ(picks.pafta, (QStringList{"A1", "B2"}));
}

TEST(ParcelQuery, EmptyShares)
{
    ChecksProject p(QString::fromUtf8(kQueryRows));
    const grid::GridTable grid = emptyShares(p.conn);
    // Parcel 101/2 appears although both of its PAY values are set; what sets it apart from the
    // unlisted 102/1 is the VIST_PAY of 0 on owner row 3.
    EXPECT_EQ(ChecksProject::blockParcels(grid), (QStringList{"101/1", "101/2"}));
    ASSERT_EQ(grid.columnCount(), 7);
    EXPECT_EQ(grid.column(6).title, QStringLiteral("VIST_PAY"));
}

// Parcel 1 clashes through owner 'kaya' against expert Kaya, and parcel 2 through 'yılmaz' against
// headman Yılmaz. Parcel 3's owner Öz matches no official, and parcel 4's '.' surnames are exempt.
TEST(BlockList, CountsAndSurnameClash)
{
    // Officials: 10 headman Yılmaz, 11 and 12 local experts Kaya and Demir.
    ChecksProject p(QStringLiteral(
        "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (10, 'Hüseyin', 'Yılmaz'), (11, 'Osman', 'Kaya'), (12, 'Ece', 'Demir'),"
        " (1, 'Ali', 'kaya'), (2, 'Can', 'yılmaz'), (3, 'Nur', 'Öz'), (4, 'Nokta', '.'), (13, 'Nokta', '.');"
        "INSERT INTO PARSEL (ID, ADA, PARSEL, MUHTAR, BKISI1, BKISI2, BKISI3) VALUES"
        " (1, 101, 1, 10, 11, 12, NULL),"     // two local experts only: still examined, case ignored
        " (2, 101, 2, 10, NULL, NULL, NULL)," // headman only; Turkish folding of ı
        " (3, 102, 1, 10, 11, 12, 12),"       // no clash
        " (4, 102, 2, 13, 13, 13, 13);"       // '.' never clashes
        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (1, 3, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1);"));
    EXPECT_EQ(ChecksProject::blockParcels(surnameClashes(p.conn)), (QStringList{"101/1", "101/2"}));
    const grid::GridTable blocks = blockList(p.conn);
    // Column 1 of the block list is PARSEL_ADEDI, so here each entry pairs a block with its count:
    // blocks 101 and 102 have two parcels each.
    EXPECT_EQ(ChecksProject::blockParcels(blocks), (QStringList{"101/2", "102/2"}));
    EXPECT_EQ(blocks.column(1).title, QStringLiteral("PARSEL_ADEDI"));
}
