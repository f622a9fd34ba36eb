// Register import from a Çağdaş register database written by the test.
#include "import/registerdb/CagdasImport.h"
#include "RegisterImportFixture.h"

using namespace orv;
using orv::test::RegisterImportTest;

namespace {

// The shared source schema. Only KOY and ILCE get rows here; each test adds its own parcels and
// owners. ILCE code 6 matches no parcel.
const char* kSchema =
    "CREATE TABLE PARSEL (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, ILKOD INTEGER, ILCEKOD INTEGER, "
    "CILTNO INTEGER, SAYFANO INTEGER, PAFTA TEXT, ALANI REAL, MEVKI TEXT, CINSI TEXT, TESCILTAR TEXT, DAVALI INTEGER);"
    "CREATE TABLE KOY (ILKOD INTEGER, ILCEKOD INTEGER, KOYKOD INTEGER, KOYADI TEXT);"
    "CREATE TABLE ILCE (ILCEKOD INTEGER, ILCEAD TEXT);"
    "CREATE TABLE MALIK (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, ADI TEXT, SOYADI TEXT, BABAADI TEXT, "
    "PAY INTEGER, PAYDA INTEGER, VRSTGRUP INTEGER, CINSIYETI TEXT, NUFUS TEXT, CILTNO INTEGER, SAYFANO INTEGER, "
    "UYRUK TEXT, DOGUMTAR TEXT);"
    // No HAK3 column: a missing numbered column reads as empty.
    "CREATE TABLE SERHBEYAN (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, SERH1 TEXT, BEYAN1 TEXT, HAK1 TEXT, "
    "SERH2 TEXT, BEYAN2 TEXT, HAK2 TEXT, SERH3 TEXT, BEYAN3 TEXT);"
    "INSERT INTO KOY VALUES (42, 5, 7, 'KAVAKLI');"
    "INSERT INTO ILCE VALUES (5, 'MERAM'), (6, 'KARATAY');";

// Five parcels in stored order; pages run by volume and page: 101/2, 101/1, (volume 2) 102/1
// disputed, 103/1 with 31 owners over two pages, 103/2.
QString cagdasSource()
{
    QString sql = QString::fromUtf8(kSchema);
    // Page order follows CILTNO and then SAYFANO, not stored order. 101/2 (volume 1, page 1) comes
    // first, yet its PARSEL_ID is 2 because it is stored second.
    sql += QStringLiteral(
        "INSERT INTO PARSEL VALUES (7, 101, 1, 42, 5, 1, 2, 'P1', 12345.678, 'ÇAYIR', 'TARLA', '2004-03-05', 0);"
        "INSERT INTO PARSEL VALUES (7, 101, 2, 42, 5, 1, 1, 'P1', 950.5, 'ÇAYIR', 'BAĞ', NULL, 0);"
        "INSERT INTO PARSEL VALUES (7, 102, 1, 42, 5, 2, 1, 'P2', 400, 'TEPE', 'TARLA', NULL, 1);"
        "INSERT INTO PARSEL VALUES (7, 103, 1, 42, 5, 2, 2, 'P3', 0, 'DERE', 'TARLA', NULL, 0);"
        "INSERT INTO PARSEL VALUES (7, 103, 2, 42, 5, 2, 4, 'P3', 80, 'DERE', 'TARLA', NULL, 0);"
        // 101/1: the group member is stored first but follows the owner outside any group.
        "INSERT INTO MALIK VALUES (7, 101, 1, 'AYŞE', '-', 'MEHMET', 1, 2, 1, 'K', 'KAVAKLI', 3, 4, 'TC', '1950-01-02');"
        "INSERT INTO MALIK VALUES (7, 101, 1, 'ALİ', 'VELİ', 'HASAN', 1, 2, 0, 'E', 'KAVAKLI', 12, 34, 'TC', NULL);"
        "INSERT INTO MALIK VALUES (7, 101, 2, 'CAN', 'ER', 'ALİ', 1, 1, 0, 'E', NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO MALIK VALUES (7, 102, 1, 'DAVA', 'LI', 'X', 1, 1, 0, 'E', NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO MALIK VALUES (7, 103, 2, 'DEMET', 'SU', 'ONUR', 0, 0, 2, 'K', NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO SERHBEYAN VALUES (7, 101, 1, 'Şerh A', 'Beyan A', NULL, NULL, 'Beyan B', 'Hak B', 'Şerh C', NULL);");
    // All 31 owners of 103/1 hold 1/31. The test expects 30 of them on the parcel's page and the
    // 31st on a continuation page.
    for (int i = 1; i <= 31; ++i)
        sql += QStringLiteral("INSERT INTO MALIK VALUES (7, 103, 1, 'K%1', 'S', 'B', 1, 31, 0, 'E', NULL, NULL, NULL, "
                              "NULL, NULL);")
                   .arg(i);
    return sql;
}

// Only the first eight pages are listed; pages from 8 onward are fill pages, checked separately.
const char* kPages = "SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, MEVKII, NITELIK, "
                     "MABAAT, K_PARSEL_ID, KOY, EDN_TRH FROM KUTUK_B WHERE ID <= 8 ORDER BY ID";

} // namespace

TEST_F(RegisterImportTest, CagdasWritesPagesOwnersRightsAndTheChain)
{
    const QString path = writeSource(cagdasSource());
    const QByteArray before = digest(path);
    const auto source = open(path);
    const importer::RegisterImportResult r = importer::importCagdas(*project, *source, messenger, progress);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();

    // Each page's K_PARSEL_ID is the PARSEL_ID of the page before it; the first page gets 99999.
    // Area 12345.678 splits into Ha "-1-", m "2345" and dm "68", with 0.678 m² rounding to 68.
    // Area 950.5 gives "-", "0950" and "50", with m padded to four digits. Page 3 is a marker
    // between volumes. The disputed 102/1 gets PARSEL_ID 88888 and no area or nature. MABAAT 3 on
    // 103/1 is the page number of its continuation page, id 4001.
    EXPECT_EQ(rows(QString::fromLatin1(kPages)),
              QStringList({
                  "1|2|1|1|101|2|P1|950.5|-|0950|50|ÇAYIR|BAĞ|∅|99999|KAVAKLI|∅",
                  "2|1|1|2|101|1|P1|12345.678|-1-|2345|68|ÇAYIR|TARLA|∅|2|KAVAKLI|05/03/2004",
                  "3|99999|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|1|∅|∅",
                  "4|88888|2|1|102|1|P2|∅|∅|∅|∅|∅|∅|∅|99999|∅|∅",
                  // Area 0: no area texts; the split parcel's second page has neither area nor nature.
                  "5|4|2|2|103|1|P3|0|∅|∅|∅|DERE|TARLA|3|88888|KAVAKLI|∅",
                  "6|4001|2|3|103|1|P3|∅|∅|∅|∅|DERE|∅|∅|4|KAVAKLI|∅",
                  // The next parcel after a split one has an id of its own.
                  "7|5|2|4|103|2|P3|80|-|0080|00|DERE|TARLA|∅|4001|KAVAKLI|∅",
                  "8|66666|2|5|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|5|∅|∅",
              }));
    // The last volume is completed to page 100.
    EXPECT_EQ(rows(QStringLiteral("SELECT MAX(ID), MAX(SAYFA), COUNT(*) FROM KUTUK_B WHERE PARSEL_ID = 66666")),
              QStringList({"103|100|96"}));
    // Volume 2 runs from page 5 to 100, which makes 96 fill pages, ids 8 to 103.
    EXPECT_EQ(r.pages, 103);

    // A share of 1 of 1 has no PAY text, yet CAN's MALIK text still ends in a space. A NULL volume
    // and page give HANEKUTUK "/". On 101/1, ALİ (group 0) comes before AYŞE (group 1) even though
    // AYŞE is stored first. AYŞE's surname "-" becomes empty, and her 1950-01-02 becomes
    // 02/01/1950. K gives Kızı and E gives Oğlu.
    EXPECT_EQ(rows(QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, HANEKUTUK, "
                                  "UYRUK, DOGUM_TRH, CINSIYET FROM MALIK_B WHERE KUTUK_ID <> 4 ORDER BY ID")),
              QStringList({
                  "2|CAN|ER|ALİ|Oğlu|∅|CAN ER: ALİ Oğlu |∅|/|∅|∅|E",
                  "1|ALİ|VELİ|HASAN|Oğlu|1/2|ALİ VELİ: HASAN Oğlu 1/2|KAVAKLI|12/34|TC|∅|E",
                  "1|AYŞE||MEHMET|Kızı|1/2 Vrs.İşt|AYŞE : MEHMET Kızı 1/2 Vrs.İşt|KAVAKLI|3/4|TC|02/01/1950|K",
                  "4001|K31|S|B|Oğlu|1/31|K31 S: B Oğlu 1/31|∅|/|∅|∅|E",
                  "5|DEMET|SU|ONUR|Kızı| Vrs.İşt|DEMET SU: ONUR Kızı  Vrs.İşt|∅|/|∅|∅|K",
              }));
    // The parcel's own page holds 30 owner lines; the 31st is on page 4001.
    EXPECT_EQ(count(QStringLiteral("MALIK_B WHERE KUTUK_ID = 4")), 30);
    // The disputed parcel has no owner lines.
    EXPECT_EQ(count(QStringLiteral("MALIK_B WHERE AD = 'DAVA'")), 0);

    // SERHBEYAN is read index by index. SERH2 is NULL, and the missing HAK3 column, like NULL
    // BEYAN3, is expected as ∅.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, SERH, BEYANLAR, HAKLAR FROM KUTUK_HAKLAR ORDER BY ID")),
              QStringList({"1|Şerh A|Beyan A|∅", "1|∅|Beyan B|Hak B", "1|Şerh C|∅|∅"}));
    EXPECT_EQ(count(QStringLiteral("KUTUK_REHINLER")), 0);
    // The district comes from ILCEKOD 5 of the parcels, which is MERAM.
    EXPECT_EQ(rows(QStringLiteral("SELECT ILCE FROM YERLESIM ORDER BY ID LIMIT 1")), QStringList({"MERAM"}));

    EXPECT_EQ(messenger.texts(),
              QStringList({"Aktarım Tamamlandı!", "Boş Sayfalar Eklendi", "Hak ID leri düzenlendi"}));
    EXPECT_EQ(digest(path), before);
}

// The share text is "pay/payda" unless the share is 1/1 or 0/0; a non-zero group appends "
// Vrs.İşt".
TEST_F(RegisterImportTest, CagdasShareTexts)
{
    struct Case {
        int pay, payda, group;
        const char* share; // nullptr: no share text
    };
    const Case cases[] = {
        {1, 2, 0, "1/2"},          // share outside any group
        {3, 8, 2, "3/8 Vrs.İşt"},  // share inside an inheritance group
        {0, 0, 4, " Vrs.İşt"},     // member of the group without a share of its own
        {1, 1, 0, nullptr},        // whole share without group
        {0, 0, 0, nullptr},        // zero share outside any group
    };
    QString sql = QString::fromUtf8(kSchema);
    int parcel = 0;
    // Case i gets parcel i on page i of volume 1, so ordering by KUTUK_ID lists the owners in case
    // order, one per case.
    for (const Case& c : cases) {
        ++parcel;
        sql += QStringLiteral("INSERT INTO PARSEL VALUES (7, 1, %1, 42, 5, 1, %1, NULL, 0, NULL, NULL, NULL, 0);"
                              "INSERT INTO MALIK VALUES (7, 1, %1, 'A', 'B', 'C', %2, %3, %4, 'E', NULL, NULL, NULL, "
                              "NULL, NULL);")
                   .arg(parcel)
                   .arg(c.pay)
                   .arg(c.payda)
                   .arg(c.group);
    }
    const auto source = open(writeSource(sql));
    ASSERT_TRUE(importer::importCagdas(*project, *source, messenger, progress).ok);
    const QStringList got = rows(QStringLiteral("SELECT PAY FROM MALIK_B ORDER BY KUTUK_ID"));
    ASSERT_EQ(got.size(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[static_cast<int>(i)], cases[i].share ? QString::fromUtf8(cases[i].share) : QStringLiteral("∅"))
            << "case " << i;
}

TEST_F(RegisterImportTest, CagdasRunsTwiceFromOneSourceAndReplacesTheRegister)
{
    const QString path = writeSource(cagdasSource());
    const QByteArray before = digest(path);
    // Both runs open the same file, which must stay unchanged, and the second run must reproduce
    // the first register exactly.
    ASSERT_TRUE(importer::importCagdas(*project, *open(path), messenger, progress).ok);
    const QStringList pages = rows(QStringLiteral("SELECT * FROM KUTUK_B ORDER BY ID"));
    const QStringList owners = rows(QStringLiteral("SELECT KUTUK_ID, MALIK FROM MALIK_B ORDER BY ID"));
    messenger.clear();

    ASSERT_TRUE(importer::importCagdas(*project, *open(path), messenger, progress).ok)
        << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(messenger.texts().value(0), QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM KUTUK_B ORDER BY ID")), pages);
    EXPECT_EQ(rows(QStringLiteral("SELECT KUTUK_ID, MALIK FROM MALIK_B ORDER BY ID")), owners);
    // The rights are rebuilt, not doubled: there are still 3 rows.
    EXPECT_EQ(count(QStringLiteral("KUTUK_HAKLAR")), 3);
    EXPECT_EQ(digest(path), before);
}

TEST_F(RegisterImportTest, RefusedReplaceChangesNothing)
{
    project->execScript(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) VALUES (1, 5);"
                                       "INSERT INTO MALIK_B (KUTUK_ID, AD) VALUES (5, 'ESKİ');"));
    const QStringList settlement = rows(QStringLiteral("SELECT * FROM YERLESIM ORDER BY ID"));
    // Answering no to the replace question cancels the run. The old page, the old owner and the
    // settlement table stay as they were.
    messenger.setDefaultAnswer(false);
    const importer::RegisterImportResult r =
        importer::importCagdas(*project, *open(writeSource(cagdasSource())), messenger, progress);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(messenger.texts(), QStringList({"KUTUK_B Tablosu Tekrar Oluşturulsun mu?", "işlem iptal edildi"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID FROM KUTUK_B")), QStringList({"1|5"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AD FROM MALIK_B")), QStringList({"ESKİ"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM YERLESIM ORDER BY ID")), settlement);
}

TEST_F(RegisterImportTest, SideTablesStartEmptyNotFromTheProjectsRights)
{
    // The project's own HAKLAR and REHINLER rows must not be carried into the register side
    // tables.
    project->execScript(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, HAKLAR) VALUES (1, 'PROJENİN HAKKI');"
                                       "INSERT INTO REHINLER (PARSEL_ID, HARF) VALUES (1, 'A');"));
    ASSERT_TRUE(importer::importCagdas(*project, *open(writeSource(cagdasSource())), messenger, progress).ok);
    EXPECT_EQ(count(QStringLiteral("KUTUK_HAKLAR WHERE HAKLAR = 'PROJENİN HAKKI'")), 0);
    EXPECT_EQ(count(QStringLiteral("KUTUK_REHINLER")), 0);
}

TEST_F(RegisterImportTest, StoppedImportChangesNothing)
{
    project->execScript(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) VALUES (1, 5);"));
    // The progress object asks to stop. The result is cancelled, the old page stays, and no owners
    // are written.
    test::StoppingProgress stopping;
    const importer::RegisterImportResult r =
        importer::importCagdas(*project, *open(writeSource(cagdasSource())), messenger, stopping);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("işlem iptal edildi"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID FROM KUTUK_B")), QStringList({"1|5"}));
    EXPECT_EQ(count(QStringLiteral("MALIK_B")), 0);
}

TEST_F(RegisterImportTest, SourceWithoutATableChangesNothing)
{
    // The source lacks the KOY table. Exactly one error must name it, and nothing may be written.
    const QString path = writeSource(QStringLiteral("CREATE TABLE PARSEL (ADA INTEGER);"));
    const importer::RegisterImportResult r = importer::importCagdas(*project, *open(path), messenger, progress);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messenger.texts(RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(messenger.texts().first().startsWith(QStringLiteral("Kaynak veritabanında \"KOY\" tablosu bulunamadı")));
    EXPECT_EQ(count(QStringLiteral("KUTUK_B")), 0);
}
