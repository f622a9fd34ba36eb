// Register import from ArcGIS register report tables written by the test.
#include "import/registerdb/ArcgisImport.h"
#include "RegisterImportFixture.h"

using namespace orv;
using orv::test::RegisterImportTest;

namespace {

// Only some members of each numbered family exist: the others read as empty.
QString arcgisSource(bool withPledges)
{
    // Source rows are keyed by TasinmazSayfaRef and Boyut. Ref 30 and the şerh row (10, 2) have
    // Boyut 2, and the test expects neither of them in the result. Tasinmaz ties refs to parcels
    // through ada and parsel: ID 100 is 101/1, which is page 20, and ID 200 is 101/2, which is
    // page 10. In TasinmazHisse, MalikTip 1 points into Kisiler and MalikTip 2 into TuzelKisiler.
    QString sql = QStringLiteral(
        "CREATE TABLE KutukRaporAna (TasinmazSayfaRef INTEGER, Boyut INTEGER, CiltNo INTEGER, SayfaNo INTEGER, "
        "AdaNo INTEGER, ParselNo INTEGER, PaftaNo TEXT, YuzolcumH INTEGER, YuzolcumM INTEGER, YuzolcumDM INTEGER, "
        "Mevkii TEXT, Koy TEXT, Mahalle TEXT);"
        "INSERT INTO KutukRaporAna VALUES (20, 1, 3, 7, 101, 1, 'P1', 1, 2345, 68, 'ÇAYIR', 'KAVAKLI', 'MERKEZ');"
        "INSERT INTO KutukRaporAna VALUES (10, 1, 3, 6, 101, 2, 'P1', 0, 950, 5, 'ÇAYIR', 'KAVAKLI', NULL);"
        "INSERT INTO KutukRaporAna VALUES (30, 2, 3, 8, 101, 3, 'P1', 0, 1, 0, NULL, NULL, NULL);"
        "CREATE TABLE KutukRaporNitelik (TasinmazSayfaRef INTEGER, Boyut INTEGER, Nitelik1 TEXT, Nitelik2 TEXT, "
        "Nitelik3 TEXT);"
        "INSERT INTO KutukRaporNitelik VALUES (20, 1, 'TARLA', ' VE ', 'BAĞ'), (10, 1, 'BAHÇE', NULL, NULL), "
        "(30, 1, 'X', NULL, NULL);"
        "CREATE TABLE Tasinmaz (ID INTEGER, AdaNo INTEGER, ParselNo INTEGER, TescilTarih TEXT);"
        "INSERT INTO Tasinmaz VALUES (100, 101, 1, '2005-06-07'), (200, 101, 2, NULL);"
        "CREATE TABLE TasinmazHisse (TasinmazRef INTEGER, MalikTip INTEGER, MalikRef INTEGER, Pay REAL, Payda REAL);"
        "INSERT INTO TasinmazHisse VALUES (100, 1, 1, 1, 2), (100, 2, 5, 1, 2), (200, 1, 2, 1, 1);"
        "CREATE TABLE Kisiler (ID INTEGER, Adi TEXT, Soyadi TEXT, BabaAdi TEXT, Cinsiyet INTEGER);"
        "INSERT INTO Kisiler VALUES (1, 'ALİ', 'VELİ', 'HASAN', 1), (2, 'AYŞE', 'SU', '.', 2);"
        "CREATE TABLE TuzelKisiler (ID INTEGER, Adi TEXT);"
        "INSERT INTO TuzelKisiler VALUES (5, 'HAZİNE');"
        "CREATE TABLE KutukRaporBeyan (TasinmazSayfaRef INTEGER, Boyut INTEGER, Beyan1 TEXT, Beyan2 TEXT, Beyan19 TEXT);"
        "INSERT INTO KutukRaporBeyan VALUES (20, 1, 'B1', '', 'B19');"
        "CREATE TABLE KutukRaporSerh (TasinmazSayfaRef INTEGER, Boyut INTEGER, Serh1 TEXT, Serh2 TEXT);"
        "INSERT INTO KutukRaporSerh VALUES (20, 1, NULL, 'S2'), (10, 2, 'BOYUT 2', NULL);"
        "CREATE TABLE KutukRaporIrtifak (TasinmazSayfaRef INTEGER, Boyut INTEGER, Mukellefiyet2 TEXT);"
        "INSERT INTO KutukRaporIrtifak VALUES (20, 1, 'M2');");
    // The pledge tables join to page 20 by ref, and their column suffix 1 links them to one
    // another. Harf2 is an empty string and yields no second pledge.
    if (withPledges)
        sql += QStringLiteral(
            "CREATE TABLE KutukRaporRehin (TasinmazSayfaRef INTEGER, Harf1 TEXT, RehinMah1 TEXT, Alacakli1 TEXT, "
            "AlacakMiktari1 REAL, Harf2 TEXT);"
            "INSERT INTO KutukRaporRehin VALUES (20, 'A', 'İPOTEK', 'BANKA', 1000, '');"
            "CREATE TABLE KutukRaporRehin1 (TasinmazSayfaRef INTEGER, Faiz1 REAL, Derece1 INTEGER, Muddet1 TEXT, "
            "KayitTarihi1 TEXT);"
            "INSERT INTO KutukRaporRehin1 VALUES (20, 5, 1, '10 YIL', '2001-02-03');"
            "CREATE TABLE KutukRaporRehin2 (TasinmazSayfaRef INTEGER, YevmiyeNo1 INTEGER, Dusunceler1 TEXT);"
            "INSERT INTO KutukRaporRehin2 VALUES (20, 77, 'NOT');");
    return sql;
}

} // namespace

TEST_F(RegisterImportTest, ArcgisWritesPagesOwnersRightsAndPledges)
{
    // Every register preparation leaves the side tables behind: the import makes them anew.
    project->execScript(QStringLiteral("INSERT INTO KUTUK_HAKLAR (PARSEL_ID, HAKLAR) VALUES (1, 'ESKİ');"
                                       "INSERT INTO KUTUK_REHINLER (PARSEL_ID, HARF) VALUES (1, 'Z');"));
    // The source file's digest is taken before the import and compared at the end, so the import
    // must not write to the source.
    const QString path = writeSource(arcgisSource(true));
    const QByteArray before = digest(path);
    EXPECT_FALSE(state.arcgisImport);
    // The state flag starts unset, and a successful ArcGIS import sets it.
    const importer::RegisterImportResult r = importer::importArcgis(*project, *open(path), state, messenger, progress);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_TRUE(state.arcgisImport);

    // IDs equal the source refs, so page 10 (101/2) sorts first. NITELIK joins the numbered
    // natures as they are: 'TARLA' + ' VE ' + 'BAĞ' gives "TARLA VE BAĞ". The registration date
    // 2005-06-07 becomes 07/06/2005. A NULL source value, such as Mahalle on ref 10, is expected
    // as ∅.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, Ha, m, dm, MEVKII, NITELIK, "
                                  "KOY, MAH, EDN_TRH, K_PARSEL_ID FROM KUTUK_B ORDER BY ID")),
              QStringList({"10|10|3|6|101|2|P1|0|950|5|ÇAYIR|BAHÇE|KAVAKLI|∅|∅|10",
                           "20|20|3|7|101|1|P1|1|2345|68|ÇAYIR|TARLA VE BAĞ|KAVAKLI|MERKEZ|07/06/2005|20"}));
    // Ref 10's owner holds 1 of 1, written as TAM, and Cinsiyet 2 gives Kızı. On ref 20, ALİ
    // (Cinsiyet 1) is "Oğlu 1/2". The legal person HAZİNE has no father or relation, yet its MALIK
    // text keeps both separators.
    EXPECT_EQ(rows(QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, PAY, YAKINLIK, MALIK FROM MALIK_B ORDER BY ID")),
              QStringList({"10|AYŞE|SU|.|TAM|Kızı|AYŞE SU", "20|ALİ|VELİ|HASAN|1/2|Oğlu|ALİ VELİ : HASAN Oğlu 1/2",
                           "20|HAZİNE|∅|∅|1/2|∅|HAZİNE  :   1/2"}));
    // Each index of the numbered families makes one row. Index 1 gives B1. Index 2 gives S2 and
    // M2, and its empty Beyan2 is expected as ∅. Beyan19 does not appear.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, BEYANLAR, SERH, HAKLAR FROM KUTUK_HAKLAR ORDER BY ID")),
              QStringList({"20|B1|∅|∅", "20|∅|S2|M2"}));
    // The three pledge tables merge into one row. The date 2001-02-03 becomes 03/02/2001, and
    // KISI_ID takes the creditor text "BANKA".
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, "
                                  "KAYIT_NO, DUSUNCELER FROM KUTUK_REHINLER")),
              QStringList({"20|A|İPOTEK|BANKA|1000|5|1|10 YIL|03/02/2001|77|NOT"}));
    EXPECT_EQ(messenger.texts(), QStringList({"Tablolar Düzenlendi", "SERHLER vb Düzenlendi", "Aktarım Tamamlandı!!!"}));
    EXPECT_EQ(digest(path), before);
}

TEST_F(RegisterImportTest, ArcgisWithoutPledgeTablesAndTwice)
{
    // Without the pledge tables, the import still succeeds and KUTUK_REHINLER stays empty.
    const QString path = writeSource(arcgisSource(false));
    ASSERT_TRUE(importer::importArcgis(*project, *open(path), state, messenger, progress).ok)
        << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("KUTUK_REHINLER")), 0);
    messenger.clear();
    // On the second run the import asks whether to recreate KUTUK_B. The fixture's messenger
    // answers yes by default here, and the unchanged counts show that the register was replaced,
    // not appended to.
    ASSERT_TRUE(importer::importArcgis(*project, *open(path), state, messenger, progress).ok);
    EXPECT_EQ(messenger.texts().first(), QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"));
    EXPECT_EQ(count(QStringLiteral("KUTUK_B")), 2);
    EXPECT_EQ(count(QStringLiteral("MALIK_B")), 3);
    EXPECT_EQ(count(QStringLiteral("KUTUK_HAKLAR")), 2);
}
