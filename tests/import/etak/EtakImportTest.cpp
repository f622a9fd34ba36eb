// The E-TAK import end to end on small sources of both layouts written here.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/etak/EtakImport.h"
#include "import/source/SourceDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::RecordingMessenger;
using orv::db::Connection;

namespace {

// EXPECT_TRUE is used because gtest's ASSERT macros only work in void functions. On a failed open
// the test is marked failed and the hash is taken of empty data.
QByteArray digest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Worked: prefix "VK", 2 groups, suffixes {"_NO", "_YIL"} and type "TEXT" give "VK1_NO TEXT,
// VK1_YIL TEXT, VK2_NO TEXT, VK2_YIL TEXT". The suffix loop runs inside the group loop.
QString columnList(const QString& prefix, int groups, const QStringList& suffixes, const QString& type)
{
    QStringList out;
    for (int n = 1; n <= groups; ++n)
        for (const QString& s : suffixes)
            out << QStringLiteral("%1%2%3 %4").arg(prefix).arg(n).arg(s, type);
    return out.join(QStringLiteral(", "));
}

// An old-layout E-TAK database: two parcels (one with a building, a title record, a tax record, two
// documents, rights, a long declaration and a pledge), a row without a parcel number, owners with
// every kind of share, staff.
void writeOldSource(const QString& path)
{
    // Creates the source file if needed. Every table the old layout reads is written into it.
    Connection c(path, Connection::Mode::ReadWriteCreate);
    // The MUHTAR row with NO 1 has an empty name. Parcel 503 has a NULL parcel number. The
    // MulkTable rows of parcel 502 cover a plain share, a share in inheritance group 1, a group
    // member without a denominator and an owner without a numerator.
    c.execScript(QStringLiteral(
        "CREATE TABLE TarkadM (ILADI TEXT, ILCEADI TEXT, KOYMAH TEXT, KADMUD TEXT, KNTMUH TEXT, KADUYS TEXT);"
        "INSERT INTO TarkadM VALUES ('KONYA', 'EREĞLİ', 'AKHÜYÜK', 'MEHMET KAYA', 'ALİ VELİ DEMİR', 'AYŞE');"
        "CREATE TABLE KONMEM (KONMEMUR TEXT); INSERT INTO KONMEM VALUES ('HASAN ÇELİK');"
        "CREATE TABLE Teknisyen (GKTEK1_ADSOY TEXT); INSERT INTO Teknisyen VALUES ('TEK BİR'), ('TEK İKİ');"
        "CREATE TABLE MUHTAR (NO LONG, GMUH_ADSOY TEXT); INSERT INTO MUHTAR VALUES (2, 'MUH TAR'), (1, '');"
        "CREATE TABLE Bilirkisi (NO LONG, GBILIRI1_ADSOY TEXT);"
        "INSERT INTO Bilirkisi VALUES (2, 'BİLİR İKİ'), (1, 'BİLİR BİR');"
        "CREATE TABLE tapu_b (TASNO LONG, ADA LONG, PARSEL LONG, PAFTA TEXT, CILT LONG, SAYFA LONG, MEVKI TEXT, "
        "CINSI TEXT, YUZOLCUM DOUBLE, KIYMET DOUBLE, KATSAYI DOUBLE, SENETSIZ DOUBLE, BINAALAN DOUBLE, BKATSAYI DOUBLE);"
        "INSERT INTO tapu_b VALUES (501, 101, 1, 'P1', 1, 1, 'YUKARI', 'TARLA', 1000, 5000, 5, NULL, 100, 1.234);"
        "INSERT INTO tapu_b VALUES (502, 101, 2, 'P1', 1, 2, 'AŞAĞI', 'BAĞ', 2000, 8000, 4, 1500, 0, 0);"
        "INSERT INTO tapu_b VALUES (503, 101, NULL, 'P1', 1, 3, 'ÇAYIR', 'EV', 10, 0, 0, 0, 50, 2);"
        "CREATE TABLE MulkTable (TASNO LONG, KISINO LONG, PAY LONG, PAYDA LONG, VERISGRNO LONG);"
        "INSERT INTO MulkTable VALUES (501, 1, 1, 1, 0), (502, 2, 1, 4, 0), (502, 3, 3, 4, 1), (502, 4, 1, NULL, 1),"
        " (502, 5, NULL, 4, 0), (503, 1, 1, 1, 0);"
        "CREATE TABLE Kisi_b (KISINO LONG, KIMLINO TEXT, ADI TEXT, SOYADI TEXT, BABAADI TEXT, CINSIYET TEXT, NUFILC TEXT, "
        "DOGTAR TEXT, NUFCLT TEXT, NUFALE TEXT, ADRILC TEXT, ADRKYM TEXT);"
        "INSERT INTO Kisi_b VALUES (1, '11111111111', 'ALİ', 'KAYA', 'VELİ', 'E', 'EREĞLİ', '1950', '1', '2', 'EREĞLİ', 'MERKEZ'),"
        " (2, NULL, 'AYŞE', '', NULL, 'K', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (3, NULL, 'HAZİNE', NULL, NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (4, NULL, 'FATMA', 'KAYA', 'ALİ', 'K', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (5, NULL, 'PAYSIZ', 'KİŞİ', NULL, 'E', NULL, NULL, NULL, NULL, NULL, NULL);"
        "CREATE TABLE EDINME (TASNO LONG, ESEBEB_1 LONG, ESEBEB_2 TEXT);"
        "INSERT INTO EDINME VALUES (501, 7, 'Tapu kaydına dayanır'), (502, 9, 'Zilyetlik');"
        "CREATE TABLE BYNAKT1 (TASNO LONG, ACIKLAMA1 TEXT, ACIKLAMA2 TEXT, ACIKLAMA3 TEXT, ACIKLAMA4 TEXT, ACIKLAMA5 TEXT);"
        "CREATE TABLE HAKAKT1 (TASNO LONG, ACIKLAMA1 TEXT, ACIKLAMA2 TEXT, ACIKLAMA3 TEXT, ACIKLAMA4 TEXT);"
        "CREATE TABLE SERHAKT1 (TASNO LONG, ACIKLAMA1 TEXT, ACIKLAMA2 TEXT, ACIKLAMA3 TEXT, ACIKLAMA4 TEXT);"
        "INSERT INTO HAKAKT1 VALUES (501, 'Geçit hakkı', NULL, 'Su hakkı', NULL);"
        "INSERT INTO SERHAKT1 VALUES (501, 'Şerh bir', NULL, NULL, NULL);"
        "CREATE TABLE IPOAKT1 (TASNO LONG, HARF TEXT, RMAH TEXT, MIKTAR DOUBLE, FAIZ DOUBLE, DERECE LONG, SURE TEXT, "
        "TARIH TEXT, YEVMIYE LONG, ACIKLAMA1 TEXT);"
        "INSERT INTO IPOAKT1 VALUES (502, 'A', 'İpotek', 1000, 10, 1, '3 YIL', '05/03/2001', 12, 'not');"));
    // Repeats the 12-character phrase until it has at least 150 characters: 13 times, 156
    // characters, 155 after trimming. Two such texts for one parcel exceed 250 characters, which
    // forces the split the test checks.
    QString longDecl;
    while (longDecl.size() < 150)
        longDecl += QStringLiteral("beyan metni ");
    c.execute(QStringLiteral("INSERT INTO BYNAKT1 VALUES (501, ?, NULL, ?, '', NULL)"), {longDecl.trimmed(), longDecl.trimmed()});
    c.execute(QStringLiteral("INSERT INTO BYNAKT1 VALUES (502, 'Kısa', 'beyan', NULL, NULL, NULL)"));
    // Z1 to Z6 get these five suffixes, CD1 to CD6 two and VK1 to VK4 four: 30 + 12 + 16 = 58
    // columns besides TASNO. Only group 2 of Z and CD and groups 1 and 2 of VK are filled.
    const QStringList title{QStringLiteral("_TARIH"), QStringLiteral("_SIRA"), QStringLiteral("_CILT"),
                            QStringLiteral("_SAHIFE"), QStringLiteral("_YUZOL")};
    c.execScript(QStringLiteral("CREATE TABLE TUTANAK (TASNO LONG, %1, %2, %3);")
                     .arg(columnList(QStringLiteral("Z"), 6, title, QStringLiteral("TEXT")),
                          columnList(QStringLiteral("CD"), 6, {QStringLiteral("_CILT"), QStringLiteral("_SAHIFE")}, QStringLiteral("TEXT")),
                          columnList(QStringLiteral("VK"), 4, {QStringLiteral("_MEVKI"), QStringLiteral("_NO"), QStringLiteral("_YIL"), QStringLiteral("_YUZOL")}, QStringLiteral("TEXT"))));
    // VK2 has area 0, and only the VK1 values appear in the expected VERGILI rows.
    c.execScript(QStringLiteral("INSERT INTO TUTANAK (TASNO, Z2_TARIH, Z2_SIRA, Z2_CILT, Z2_SAHIFE, Z2_YUZOL, CD2_CILT, "
                                "CD2_SAHIFE, VK1_MEVKI, VK1_NO, VK1_YIL, VK1_YUZOL, VK2_MEVKI, VK2_YUZOL) VALUES "
                                "(501, '01/01/1960', '5', '3', '4', '900', '7', '8', 'YUKARI', '12', '1950', '950', 'X', '0');"));
    // TEB1 to TEB5 get four suffixes each. TEB3 has a kind and the count text 'iki' but no date or
    // number; since 'iki' is not a number, its EK_BELGELER row comes out with a NULL count as
    // well.
    c.execScript(QStringLiteral("CREATE TABLE TUTANAK_1 (TASNO LONG, %1);"
                                "INSERT INTO TUTANAK_1 (TASNO, TEB1_CESID, TEB1_TAR, TEB1_SAYI, TEB1_EKAD, TEB3_CESID, "
                                "TEB3_EKAD) VALUES (502, 'Vergi kaydı', '01/02/1990', '44', '2', 'Krokİ', 'iki');")
                     .arg(columnList(QStringLiteral("TEB"), 5, {QStringLiteral("_CESID"), QStringLiteral("_TAR"), QStringLiteral("_SAYI"), QStringLiteral("_EKAD")}, QStringLiteral("TEXT"))));
}

void writeNewSource(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    // The ttapu row for 7 has an empty KoyMah and the row for 8 has "KARAYAKUP", which becomes the
    // settlement. GorevliNo links each parcel to a TGorevliler row, and several names appear in
    // both staff rows.
    c.execScript(QStringLiteral(
        "CREATE TABLE tGenel (il TEXT, ilce TEXT, \"MudurAdı\" TEXT); INSERT INTO tGenel VALUES ('SİVAS', 'ZARA', 'MÜDÜR BEY');"
        "CREATE TABLE ttapu (TapuID LONG, ADA LONG, PARSEL LONG, PAFTA TEXT, CILT LONG, SAYFA LONG, Mevki TEXT, Nitelik TEXT, "
        "YUZOLCUM DOUBLE, harcEsDeg DOUBLE, KdsHrcOrn DOUBLE, Tutari DOUBLE, GorevliNo LONG, KoyMah TEXT, EdinmeSebebi TEXT);"
        "INSERT INTO ttapu VALUES (7, 5, 1, 'A', 1, 1, 'DERE', 'TARLA', 500, 100, 0.5, 50, 1, '', 'Miras');"
        "INSERT INTO ttapu VALUES (8, 5, 2, 'A', 1, 2, 'TEPE', 'TARLA', 700, 100, 0.5, 70, 2, 'KARAYAKUP', 'Satış');"
        "CREATE TABLE tMULKIYET (TASNO LONG, KisiNo LONG, PAY LONG, PAYDA LONG, VERISGRNO LONG, rez5 TEXT);"
        "INSERT INTO tMULKIYET VALUES (7, 10, 1, 2, 0, NULL), (7, 11, 1, 2, 0, NULL), (8, 10, 1, 1, 0, NULL);"
        "CREATE TABLE tkisi (KisiID LONG, KIMLINO TEXT, ADI TEXT, SOYADI TEXT, BABAADI TEXT, CINSIYET TEXT, NUFILC TEXT, "
        "DOGTAR TEXT, NUFCLT TEXT, NUFALE TEXT, ADRILC TEXT, ADRKYM TEXT);"
        "INSERT INTO tkisi (KisiID, ADI, SOYADI, CINSIYET) VALUES (10, 'ALİ', 'CAN', 'E'), (11, 'EMİNE', 'CAN', 'K');"
        "CREATE TABLE TGorevliler (GorevliId LONG, GKTEK1_ADSOY TEXT, GKTEK2_ADSOY TEXT, GMUH_ADSOY TEXT, "
        "GBILIRI1_ADSOY TEXT, GBILIRI2_ADSOY TEXT, GBILIRI3_ADSOY TEXT);"
        "INSERT INTO TGorevliler VALUES (1, 'TEK A', 'TEK B', 'MUHTAR X', 'BİL A', 'BİL B', NULL),"
        " (2, 'TEK B', NULL, 'MUHTAR X', 'BİL C', NULL, NULL);"
        "CREATE TABLE tktMGASH (tapID LONG, Serhler TEXT, Mukellefiyetler TEXT, Beyanlar TEXT);"
        "INSERT INTO tktMGASH VALUES (8, NULL, 'Geçit', NULL);"));
}

class EtakImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project starts with a settlement, person 900, two share codes and three
        // determination codes, so the tests can see what the import replaces and what it keeps.
        project.open(dir.filePath(QStringLiteral("proje.tkdb")), Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(project);
        project.execScript(QStringLiteral("INSERT INTO YERLESIM (IL) VALUES ('ESKİ');"
                                          "INSERT INTO KISI (KISI_ID, AD) VALUES (900, 'ESKİ KİŞİ');"
                                          "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'V. İŞT.', 1);"
                                          "INSERT INTO KOD_TESPIT (ID, ADI) VALUES (1, 'Tapu'), (2, 'Vergi'), (4, 'Belgesiz');"));
    }

    // Each row becomes its fields joined by '|', with NULL shown as "-", so a "-" in an expected
    // string means NULL, not text.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        project.forEach(sql, {}, [&](orv::db::Statement& st) {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i)
                f << (st.isNull(i) ? QStringLiteral("-") : st.text(i));
            out << f.join(QLatin1Char('|'));
        });
        return out;
    }

    // Every run leaves the source's bytes as they were.
    EtakResult run(const QString& path, EtakLayout layout)
    {
        // A missing source gives an empty digest on both sides, so a run on an absent file still
        // passes this check.
        const QByteArray before = QFile::exists(path) ? digest(path) : QByteArray();
        orv::NullProgress progress;
        const EtakResult r = importEtakFile(project, path, layout, messenger, progress);
        EXPECT_EQ(QFile::exists(path) ? digest(path) : QByteArray(), before);
        return r;
    }

    QTemporaryDir dir;
    Connection project;
    RecordingMessenger messenger;
};

} // namespace

TEST_F(EtakImportTest, OldLayoutEndToEnd)
{
    const QString path = dir.filePath(QStringLiteral("etak.mdb.db"));
    writeOldSource(path);
    const QByteArray before = digest(path);
    const auto r = run(path, EtakLayout::Old);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(digest(path), before);

    EXPECT_EQ(rows(QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM")), QStringList{QStringLiteral("KONYA|EREĞLİ|AKHÜYÜK")});
    // Localities and natures in text order, rows without a parcel number included.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, ADI FROM SOKAK_MEVKI ORDER BY ID")),
              (QStringList{QStringLiteral("1|AŞAĞI"), QStringLiteral("2|ÇAYIR"), QStringLiteral("3|YUKARI")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, ADI FROM KOD_NITELIK ORDER BY ID")),
              (QStringList{QStringLiteral("1|BAĞ"), QStringLiteral("2|EV"), QStringLiteral("3|TARLA")}));
    // The two share codes from SetUp keep ids 1 and 2. The shares 1/4 and 3/4 found among the
    // owners are added as 3 and 4, with values 0.25 and 0.75.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, ADI, DEGER FROM KOD_PAY ORDER BY ID")),
              (QStringList{QStringLiteral("1|TAM|1.0"), QStringLiteral("2|V. İŞT.|1.0"), QStringLiteral("3|1/4|0.25"),
                           QStringLiteral("4|3/4|0.75")}));
    // Staff: persons 6 to 9 for the four offices, then technicians, headman, experts in NO order.
    EXPECT_EQ(rows(QStringLiteral("SELECT KAD_MUDURU, KONTROL_MUH, KAD_UYESI, TASARRUF_KONT_MEM FROM KAD_SBT")),
              QStringList{QStringLiteral("6|7|8|9")});
    // A three-word office name gives its first word to AD and the rest to SOYAD. A one-word name
    // goes to SOYAD, with "." as AD.
    EXPECT_EQ(rows(QStringLiteral("SELECT AD, SOYAD FROM KISI WHERE KISI_ID IN (7, 8) ORDER BY KISI_ID")),
              (QStringList{QStringLiteral("ALİ|VELİ DEMİR"), QStringLiteral(".|AYŞE")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT group_concat(KISI_ID) FROM (SELECT KISI_ID FROM KAD_TEK ORDER BY ID)")),
              QStringList{QStringLiteral("10,11")});
    // The MUHTAR row with NO 1 has an empty name and makes no person, so the only headman is 12.
    // The experts follow as 13 and 14, taken in NO order.
    EXPECT_EQ(rows(QStringLiteral("SELECT KISI_ID FROM MUHTAR")), QStringList{QStringLiteral("12")});
    EXPECT_EQ(rows(QStringLiteral("SELECT K.AD FROM BILIRKISI B JOIN KISI K USING (KISI_ID) ORDER BY B.ID")),
              (QStringList{QStringLiteral("BİLİR"), QStringLiteral("BİLİR")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT K.SOYAD FROM BILIRKISI B JOIN KISI K USING (KISI_ID) ORDER BY B.ID")),
              (QStringList{QStringLiteral("BİR"), QStringLiteral("İKİ")}));
    // Persons: the project's own are replaced; "." fills the empty parts.
    EXPECT_EQ(r.persons, 5 + 4 + 2 + 1 + 2);
    // The persons count is 5 owners, 4 offices, 2 technicians, 1 headman and 2 experts, 14 in all.
    // E becomes ERKEK, K becomes KADIN and X becomes ".". The address joins the two address
    // columns with "/", and is just "/" when both are NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT KISI_ID, TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, DOGUM_TRH, ADRES, UYRUK FROM KISI "
                                  "WHERE KISI_ID <= 3 ORDER BY KISI_ID")),
              (QStringList{QStringLiteral("1|11111111111|ALİ|KAYA|VELİ|ERKEK|1950|EREĞLİ/MERKEZ|T.C."),
                           QStringLiteral("2|-|AYŞE|.|.|KADIN|.|/|T.C."), QStringLiteral("3|-|HAZİNE|.|.|.|.|/|T.C.")}));
    // Person 900, written by SetUp, does not survive the import.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM KISI WHERE KISI_ID = 900")), QStringList{QStringLiteral("0")});

    // Parcels: the row without a parcel number is left out, its building is not. The undocumented
    // parcel whose amounts fall short of its area gets the rest as dry land (no irrigated amount: 0).
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, ADA, PARSEL, SOKAK_MEVKI, NITELIK, YUZOLCUM, HARCA_ESAS_DEGER, BIRIM_M2, "
                                  "BELGESIZ_KURU, BELGESIZ_TOPLAM, BINA_DEGERI, TESPIT, EDINIM, MUHTAR, BKISI1, BKISI2, "
                                  "BKISI3, KAD_TEK1, KAD_TEK2 FROM PARSEL ORDER BY ID")),
              (QStringList{QStringLiteral("501|101|1|3|3|1000.0|5000.0|5.0|-|-|123.4|1|1|12|13|14|-|10|11"),
                           QStringLiteral("502|101|2|1|1|2000.0|8000.0|4.0|2000.0|2000.0|0.0|4|8|12|13|14|-|10|11")}));
    // Parcel 503 is left out but its building stays, with PARSEL_ID 503. A building's value is
    // area times factor: 100 × 1.234 = 123.4 and 50 × 2 = 100. Parcel 502 has a building area of 0
    // and gets no BINA row.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, BINA_M2, DEGER FROM BINA ORDER BY ID")),
              (QStringList{QStringLiteral("501|100.0|123.4"), QStringLiteral("503|50.0|100.0")}));
    // The unit values are the distinct KATSAYI of the imported parcels, 5 and 4. Parcel 503's 0 is
    // not among them.
    EXPECT_EQ(rows(QStringLiteral("SELECT BIRIM_DEGER FROM KOD_BIRIMDEGER ORDER BY BIRIM_DEGER")),
              (QStringList{QStringLiteral("4.0"), QStringLiteral("5.0")}));
    // Only group 2 of the title columns was filled, and it becomes the single TAPULU row for 501.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI, CALISMA_CILT, "
                                  "CALISMA_SAHIFE FROM TAPULU")),
              QStringList{QStringLiteral("501|01/01/1960|5|3|4|900|7|8")});
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, MEVKI, TAHRIR_SIRA_NO, YILI, YUZOLCUM FROM VERGILI")),
              QStringList{QStringLiteral("501|YUKARI|12|1950|950.0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, CESIT, TARIH, SAYISI, EK_ADEDI FROM EK_BELGELER ORDER BY ID")),
              (QStringList{QStringLiteral("502|Vergi kaydı|01/02/1990|44|2"), QStringLiteral("502|Krokİ|-|-|-")}));
    // Each document kind is listed once, in text order.
    EXPECT_EQ(rows(QStringLiteral("SELECT ADI FROM KOD_BELGE ORDER BY ID")),
              (QStringList{QStringLiteral("Krokİ"), QStringLiteral("Vergi kaydı")}));

    // Owners: TAM id 1, the inheritance marker id 2, a member without a denominator whole in its
    // group; the owner whose share cannot be read comes without a share and is reported.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, KISI_ID, PAY, VIST_PAY FROM MALIK ORDER BY ID")),
              (QStringList{QStringLiteral("501|1|1|1"), QStringLiteral("502|2|3|1"), QStringLiteral("502|5|-|1"),
                           QStringLiteral("502|3|2|4"), QStringLiteral("502|4|2|1")}));
    // Worked for parcel 502: owners come grouped by VERISGRNO, so 2 and 5 from group 0 come before
    // 3 and 4 from group 1. Owner 2's 1/4 gives PAY 3. Owner 3 gets the marker 2 as PAY and its
    // 3/4 as VIST_PAY 4. Owner 4, without a denominator, gets VIST_PAY 1. Owner 5, without a
    // numerator, has a NULL PAY and is listed as "502: 5".
    EXPECT_EQ(r.ownersWithoutShare, QStringList{QStringLiteral("502: 5")});
    // The text column of EDINME becomes each parcel's EDINIM record here.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, EDINIM FROM PARSEL_TUTANAK ORDER BY PARSEL_ID")),
              (QStringList{QStringLiteral("501|Tapu kaydına dayanır"), QStringLiteral("502|Zilyetlik")}));

    // Rights paired row by row; the long declaration in two rows.
    const QStringList rights = rows(QStringLiteral("SELECT PARSEL_ID, length(BEYANLAR) <= 250, HAKLAR, SERH FROM HAKLAR ORDER BY ID"));
    // HAKAKT1 columns 1 and 3 give two rows for 501, and the single SERH text pairs with the
    // first. Parcel 502 has a declaration only, so its row's rights and annotation are NULL. Every
    // row holds at most 250 declaration characters, the 155-character texts included.
    EXPECT_EQ(rights, (QStringList{QStringLiteral("501|1|Geçit hakkı|Şerh bir"), QStringLiteral("501|1|Su hakkı|-"),
                                   QStringLiteral("502|1|-|-")}));
    // The two words from separate columns are joined with a space.
    EXPECT_EQ(rows(QStringLiteral("SELECT BEYANLAR FROM HAKLAR WHERE PARSEL_ID = 502")), QStringList{QStringLiteral("Kısa beyan")});
    // The record date 05/03/2001 is stored as 2001-03-05.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, HARF, REHIN_MAH, BORC, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO FROM REHINLER")),
              QStringList{QStringLiteral("502|A|İpotek|1000.0|1|3 YIL|2001-03-05|12")});
    EXPECT_TRUE(messenger.texts().contains(QStringLiteral("tapulu ok")));
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("Aktarım Tamamlandı"));
}

TEST_F(EtakImportTest, NewLayoutEndToEnd)
{
    const QString path = dir.filePath(QStringLiteral("etak2.db"));
    writeNewSource(path);
    const auto r = run(path, EtakLayout::New);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    // The settlement takes the non-empty KoyMah found among the ttapu rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM")), QStringList{QStringLiteral("SİVAS|ZARA|KARAYAKUP")});
    // The director is person 12; technicians 13, 14; the headman 15; experts 16 to 18.
    EXPECT_EQ(rows(QStringLiteral("SELECT KAD_MUDURU FROM KAD_SBT")), QStringList{QStringLiteral("12")});
    // Owners keep their ids 10 and 11, so staff start at 12. "TEK B" and "MUHTAR X" appear in both
    // TGorevliler rows yet each becomes one person, which makes parcel 8's first technician 14.
    EXPECT_EQ(rows(QStringLiteral("SELECT AD || ' ' || SOYAD FROM KISI WHERE KISI_ID >= 12 ORDER BY KISI_ID")),
              (QStringList{QStringLiteral("MÜDÜR BEY"), QStringLiteral("TEK A"), QStringLiteral("TEK B"), QStringLiteral("MUHTAR X"),
                           QStringLiteral("BİL A"), QStringLiteral("BİL B"), QStringLiteral("BİL C")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, KAD_TEK1, KAD_TEK2, MUHTAR, BKISI1, BKISI2, BKISI3, SOKAK_MEVKI, NITELIK, "
                                  "HARC_ORANI, TUTAR FROM PARSEL ORDER BY ID")),
              (QStringList{QStringLiteral("7|13|14|15|16|17|-|1|1|0.5|50.0"), QStringLiteral("8|14|-|15|18|-|-|2|1|0.5|70.0")}));
    // The 1/2 share is new and takes code 3, after the project's 1 and 2. The whole share takes
    // code 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, KISI_ID, PAY, VIST_PAY FROM MALIK ORDER BY ID")),
              (QStringList{QStringLiteral("7|10|3|1"), QStringLiteral("7|11|3|1"), QStringLiteral("8|10|1|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, HAKLAR FROM HAKLAR")), QStringList{QStringLiteral("8|Geçit")});
    // EdinmeSebebi lands in EDNMEMO in this layout, while the old layout fills EDINIM.
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID, EDNMEMO FROM PARSEL_TUTANAK ORDER BY PARSEL_ID")),
              (QStringList{QStringLiteral("7|Miras"), QStringLiteral("8|Satış")}));
    // No determination kinds in this layout.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM PARSEL WHERE TESPIT IS NOT NULL")), QStringList{QStringLiteral("0")});
}

TEST_F(EtakImportTest, AProjectWithParcelsIsRefusedAndARunIntoItChangesNothing)
{
    const QString path = dir.filePath(QStringLiteral("etak.db"));
    writeNewSource(path);
    // The first run puts parcels into the project, which makes any later run a refusal.
    ASSERT_TRUE(run(path, EtakLayout::New).ok);
    const QStringList persons = rows(QStringLiteral("SELECT * FROM KISI ORDER BY KISI_ID"));
    messenger.clear();
    // A second run into the same project: refused before the source is read.
    EXPECT_FALSE(run(dir.filePath(QStringLiteral("yok.mdb")), EtakLayout::Old).ok);
    // The source path does not exist, yet the messages hold only the refusal, so no error comes
    // from the missing file.
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("E-TAK verisi yalnızca parsel kaydı olmayan bir projeye "
                                                            "aktarılabilir. Lütfen yeni bir proje oluşturunuz!!!")});
    // The refused run leaves every person column as it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM KISI ORDER BY KISI_ID")), persons);
}

TEST_F(EtakImportTest, TheSameSourceCanBeReadTwiceAndBadSourcesChangeNothing)
{
    const QString path = dir.filePath(QStringLiteral("etak.db"));
    writeNewSource(path);
    {
        // A second project in its own scope takes the source first and is closed at the brace. The
        // later run into the test's project then reads a source that has already been imported
        // once.
        Connection second(dir.filePath(QStringLiteral("ikinci.tkdb")), Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(second);
        orv::NullProgress progress;
        ASSERT_TRUE(importEtakFile(second, path, EtakLayout::New, messenger, progress).ok);
    }
    messenger.clear();
    // A source missing its parcel table.
    const QString thin = dir.filePath(QStringLiteral("eksik.db"));
    {
        Connection c(thin, Connection::Mode::ReadWriteCreate);
        // This source holds only tGenel, so the import stops at the missing parcel table.
        c.execScript(QStringLiteral("CREATE TABLE tGenel (il TEXT);"));
    }
    EXPECT_FALSE(run(thin, EtakLayout::New).ok);
    EXPECT_TRUE(messenger.texts().join('\n').contains(QStringLiteral("\"ttapu\" tablosu bulunamadı")));
    // A cancel midway leaves the project as it was.
    messenger.clear();
    orv::NullProgress progress;
    // The cancel is requested before the call. The result reports cancelled, not merely not ok,
    // and the persons stay as SetUp left them.
    progress.requestCancel();
    const auto r = importEtakFile(project, path, EtakLayout::New, messenger, progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(rows(QStringLiteral("SELECT AD FROM KISI")), QStringList{QStringLiteral("ESKİ KİŞİ")});
    // The same source into this project now runs as the first time.
    messenger.clear();
    // After the failed and cancelled runs the project still has no parcels, so a full import is
    // accepted.
    EXPECT_TRUE(run(path, EtakLayout::New).ok);
}
