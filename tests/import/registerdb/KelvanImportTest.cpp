// Register import from register tables in this program's layout, written by the test.
#include "import/registerdb/KelvanImport.h"
#include "RegisterImportFixture.h"

#include <QRegularExpression>

using namespace orv;
using orv::test::RegisterImportTest;

namespace {

// Page columns in the order the import requires. The refusal test swaps this exact text for other
// column lists, so it must match, character for character, what kelvanSource puts into the CREATE
// TABLE.
const char* kPageColumns = "ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, "
                           "PAFTA TEXT, YUZOLCUM REAL, Ha TEXT, m TEXT, dm TEXT, MEVKII TEXT, NITELIK TEXT, NEVI TEXT, "
                           "M_SAYFA TEXT, MABAAT INTEGER, K_PARSEL_ID INTEGER, KOY TEXT, MAH TEXT, EDN_TRH TEXT";

// Builds a whole source script with five pages over two volumes, one right, one pledge and two
// owners. CILT 1 holds source IDs 10 and 11, and CILT 2 holds 12, 13 and 14. The area columns
// cover padded numbers, a Ha with spaces, '-', an empty m, a NULL dm and a NULL ADA, and source
// row 10 carries K_PARSEL_ID 777, which the import overwrites.
QString kelvanSource(const QString& pageColumns = QString::fromLatin1(kPageColumns))
{
    return QStringLiteral("CREATE TABLE Kutuk_Buyuk (%1);").arg(pageColumns) +
           QStringLiteral(
               "INSERT INTO Kutuk_Buyuk VALUES (10, 1, 1, 1, 101, 1, 'P', 1000, '0', '5', '7', 'M', 'TARLA', NULL, "
               "NULL, NULL, 777, 'KÖY', 'MAH', '01/02/2003');"
               "INSERT INTO Kutuk_Buyuk VALUES (11, 2, 1, 2, 101, 2, 'P', 20000, '2', '0', '0', NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL, NULL, NULL);"
               "INSERT INTO Kutuk_Buyuk VALUES (12, 3, 2, 1, 102, 1, 'P', 30000, ' 3 ', '1234', '50', NULL, NULL, "
               "NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
               "INSERT INTO Kutuk_Buyuk VALUES (13, 4, 2, 2, NULL, 1, 'P', 40000, '4', '12', '5', NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL, NULL, NULL);"
               "INSERT INTO Kutuk_Buyuk VALUES (14, 5, 2, 3, 103, 1, 'P', NULL, '-', '', NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL, NULL, NULL);"
               // Haklar without H_YVM: a missing column reads as empty.
               "CREATE TABLE Haklar (ID INTEGER, PARSEL_ID INTEGER, SERH TEXT, HAKLAR TEXT, BEYANLAR TEXT, "
               "H_HARF TEXT, H_TRH TEXT);"
               "INSERT INTO Haklar VALUES (7, 3, 'Ş', 'H', 'B', 'A', '01/01/2001');"
               "CREATE TABLE Rehinler (ID INTEGER, PARSEL_ID INTEGER, HARF TEXT, REHIN_MAH TEXT, KISI_ID TEXT, "
               "BORC REAL, FAIZ REAL, DERECE INTEGER, MUDDET TEXT, KAYIT_TRH TEXT, KAYIT_NO TEXT, DUSUNCELER TEXT);"
               "INSERT INTO Rehinler VALUES (9, 1, 'A', 'İPOTEK', 'ZİRAAT BANKASI', 1500.5, 12, 1, 'SÜRESİZ', "
               "'02/03/2004', '123', 'NOT');"
               "CREATE TABLE Malik (ID INTEGER, KUTUK_ID INTEGER, AD TEXT, SOYAD TEXT, BABAAD TEXT, YAKINLIK TEXT, "
               "PAY TEXT, MALIK TEXT, EDN_TRH TEXT, NUF_KAY_YER TEXT, DOGUM_TRH TEXT, UYRUK TEXT, CINSIYET TEXT, "
               "HANEKUTUK TEXT, KISI_ID INTEGER);"
               "INSERT INTO Malik VALUES (21, 1, 'ALİ', 'VELİ', 'HASAN', 'Oğlu', 'TAM', 'ALİ VELİ : HASAN Oğlu', "
               "'01/02/2003', 'KÖY', '01/01/1950', 'TC', 'E', '1/2', 55);"
               "INSERT INTO Malik VALUES (22, 3, 'AYŞE', 'SU', 'ONUR', 'Kızı', '1/2', 'X', NULL, NULL, NULL, NULL, "
               "'K', NULL, NULL);");
}

} // namespace

// Each project row's K_PARSEL_ID is the PARSEL_ID of the row before it, and the first row gets
// 99999. Row 1 therefore gets 99999, row 2 gets 1, the separator gets 2 and row 4 gets 99999. IDs
// are renumbered 1 to 6, with the separator (ID 3, PARSEL_ID 99999) placed between the volumes.
TEST_F(RegisterImportTest, KelvanCopiesPagesWithSeparatorsAndChainsEveryRow)
{
    const QString path = writeSource(kelvanSource());
    const QByteArray before = digest(path);
    const importer::RegisterImportResult r = importer::importKelvan(*project, *open(path), messenger, progress);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, Ha, m, dm, MEVKII, K_PARSEL_ID, KOY, MAH, "
                                  "EDN_TRH FROM KUTUK_B ORDER BY ID")),
              QStringList({
                  "1|1|1|1|101|--|0005|07|M|99999|KÖY|MAH|01/02/2003",
                  "2|2|1|2|101|-2-|0000|00|∅|1|∅|∅|∅",
                  "3|99999|∅|∅|∅|∅|∅|∅|∅|2|∅|∅|∅",
                  "4|3|2|1|102|-3-|1234|50|∅|99999|∅|∅|∅",
                  // No block: the hectares stay as they are.
                  "5|4|2|2|∅|4|0012|05|∅|3|∅|∅|∅",
                  // No m: the page keeps its texts; the last row is chained too.
                  "6|5|2|3|103|-||∅|∅|4|∅|∅|∅",
              }));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID, SERH, HAKLAR, BEYANLAR, H_HARF, H_TRH, H_YVM FROM KUTUK_HAKLAR")),
              QStringList({"7|3|Ş|H|B|A|01/01/2001|∅"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, "
                                  "KAYIT_NO, DUSUNCELER FROM KUTUK_REHINLER")),
              QStringList({"9|1|A|İPOTEK|ZİRAAT BANKASI|1500.5|12|1|SÜRESİZ|02/03/2004|123|NOT"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, EDN_TRH, NUF_KAY_YER, "
                                  "DOGUM_TRH, UYRUK, CINSIYET, HANEKUTUK, KISI_ID FROM MALIK_B ORDER BY ID")),
              QStringList({"21|1|ALİ|VELİ|HASAN|Oğlu|TAM|ALİ VELİ : HASAN Oğlu|01/02/2003|KÖY|01/01/1950|TC|E|1/2|55",
                           "22|3|AYŞE|SU|ONUR|Kızı|1/2|X|∅|∅|∅|∅|K|∅|∅"}));
    // Exactly two messages, in this order, and the question about replacing KUTUK_B is not among
    // them because the register starts empty.
    EXPECT_EQ(messenger.texts(), QStringList({"Ha Düzenlendi!!!", "Aktarım Tamamlandı"}));
    // The separator counts as a page, so five source pages give 6.
    EXPECT_EQ(r.pages, 6);
    // The source file's hash is unchanged, so the import only read it.
    EXPECT_EQ(digest(path), before);

    // Once more from the same source, over the register it filled.
    messenger.clear();
    // This time the register already holds rows, so the first message is the replace question. The
    // counts then match the first run, which shows the register was rebuilt and not appended to.
    ASSERT_TRUE(importer::importKelvan(*project, *open(path), messenger, progress).ok);
    EXPECT_EQ(messenger.texts().first(), QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"));
    EXPECT_EQ(count(QStringLiteral("KUTUK_B")), 6);
    EXPECT_EQ(count(QStringLiteral("MALIK_B")), 2);
    EXPECT_EQ(count(QStringLiteral("KUTUK_HAKLAR")), 1);
}

// Two page tables of the wrong shape are tried: one missing columns, and one with the right names
// in swapped order. The check therefore compares order as well as names, and the existing 1|5 row
// must survive each attempt.
TEST_F(RegisterImportTest, KelvanRefusesPagesOfAnotherShape)
{
    project->execScript(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) VALUES (1, 5);"));
    int file = 0;
    for (const char* columns : {"ID INTEGER, PARSEL_ID INTEGER, SAYFA INTEGER", "PARSEL_ID INTEGER, ID INTEGER"}) {
        messenger.clear();
        ++file;
        QString sql = kelvanSource();
        sql.replace(QString::fromLatin1(kPageColumns), QString::fromLatin1(columns));
        // Drops every INSERT into Kutuk_Buyuk, whose twenty values would not fit the narrower
        // table. The other source tables keep their rows.
        sql.remove(QRegularExpression(QStringLiteral("INSERT INTO Kutuk_Buyuk[^;]*;")));
        // Each shape gets its own file name, k1.mdb then k2.mdb, because running the script into
        // the earlier file would meet tables already created there.
        const importer::RegisterImportResult r =
            importer::importKelvan(*project, *open(writeSource(sql, QStringLiteral("k%1.mdb").arg(file))), messenger,
                                   progress);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(messenger.texts(), QStringList({"Kaynak Kutuk_Buyuk tablosunun sütunları KUTUK_B ile uyuşmuyor!!!"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARSEL_ID FROM KUTUK_B")), QStringList({"1|5"}));
    }
}

// The cases show these rules. When ADA is non-empty, Ha is trimmed and wrapped in dashes, so " 0 "
// gives "--" and "12" gives "-12-". When ADA is null or empty, Ha stays as given. A Ha of "-",
// empty or null is kept as it is. A numeric m is left-padded to four digits ("999" gives "0999"),
// and a numeric dm to two ("5" gives "05"). A longer m or a non-numeric dm passes through
// unchanged.
TEST(KelvanAreaTexts, RegisterForm)
{
    struct Case {
        QVariant ha, m, dm, ada;
        QVariant wantHa, wantM, wantDm;
    };
    // A null QVariant, used both for a missing ADA and for a null Ha that must come back null.
    const QVariant none;
    const Case cases[] = {
        {"0", "5", "7", 101, "--", "0005", "07"},
        {" 0 ", "0", "0", 101, "--", "0000", "00"},
        {"12", "999", "10", 101, "-12-", "0999", "10"},
        {"12", "1000", "99", 101, "-12-", "1000", "99"},
        {"12", "25", "5", none, "12", "0025", "05"},   // no block
        {"12", "25", "5", "", "12", "0025", "05"},     // empty block
        {"-", "25", "5", 101, "-", "0025", "05"},
        {none, "25", "5", 101, none, "0025", "05"},
        {"", "25", "abc", 101, "", "0025", "abc"},    // dm that is no number stays
        {"3", "12345", "5", 101, "-3-", "12345", "05"}, // m beyond four digits stays
    };
    for (const Case& c : cases) {
        const importer::KelvanArea a = importer::kelvanAreaTexts(c.ha, c.m, c.dm, c.ada);
        EXPECT_EQ(a.ha, c.wantHa) << c.ha.toString().toStdString();
        EXPECT_EQ(a.m, c.wantM) << c.m.toString().toStdString();
        EXPECT_EQ(a.dm, c.wantDm) << c.dm.toString().toStdString();
    }
}
