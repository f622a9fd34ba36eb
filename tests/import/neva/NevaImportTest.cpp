// The NEVA import on folders written by python3-dbf: the owner slots, the page numbering, both
// paths ("Aktar" and "Kütüğe Aktar"), one after the other, repeated, refused and cancelled.
#include "NevaSupport.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "import/neva/NevaImport.h"
#include "import/source/DbfFolderSource.h"
#include "register/OwnerText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using namespace orv::test::neva;
using orv::NullProgress;
using orv::RecordingMessenger;
using orv::db::Connection;

namespace {

// Runs a query and turns each row into one string, with the columns joined by '|'. SQL NULL is
// written as "<null>", so expectations can tell it apart from an empty string.
QStringList column(Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    c.forEach(sql, params, [&](orv::db::Statement& st) {
        QStringList parts;
        for (int i = 0; i < st.columnCount(); ++i)
            parts << (st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
        out << parts.join(QLatin1Char('|'));
    });
    return out;
}

// Row count of one table; the table name is pasted into the SQL unquoted.
qint64 count(Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// Every row of every table the import writes, as text: "did anything change?"
QStringList snapshot(Connection& c)
{
    // Each entry holds one table's name followed by all its rows in rowid order. Any insert,
    // delete or update in any of these tables changes the list, which makes "nothing changed" a
    // single equality check.
    QStringList out;
    for (const char* t : {"PARSEL", "MALIK", "KISI", "KOD_PAY", "KOD_NITELIK", "SOKAK_MEVKI", "YERLESIM", "KAD_SBT",
                          "BILIRKISI", "MUHTAR", "KAD_TEK", "PARSEL_TUTANAK", "HAKLAR", "KUTUK_B", "MALIK_B",
                          "KUTUK_HAKLAR", "KUTUK_REHINLER"})
        out << QString::fromLatin1(t) + QLatin1Char(':') +
                   column(c, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t))).join(QLatin1Char(';'));
    return out;
}

// ---- pure rules ----

TEST(NevaRules, SexAndKinshipByPath)
{
    // On the minutes path only the exact spellings "Oğlu" and "Kızı" give ERKEK or KADIN; capitals
    // or empty text give "." and the kinship stays empty. The register path ignores case and
    // surrounding spaces, gives E or K, and returns the kinship in its normal spelling. Any other
    // word, such as "Eşi", gives "." for both.
    const struct {
        const char* cins;
        NevaPath path;
        const char* sex;
        const char* kin;
    } cases[] = {
        {"Oğlu", NevaPath::Minutes, "ERKEK", ""},   {"Kızı", NevaPath::Minutes, "KADIN", ""},
        {"OĞLU", NevaPath::Minutes, ".", ""},       {"", NevaPath::Minutes, ".", ""},
        {"Oğlu", NevaPath::Register, "E", "Oğlu"},  {"OĞLU", NevaPath::Register, "E", "Oğlu"},
        {"Kızı", NevaPath::Register, "K", "Kızı"},  {"KIZI", NevaPath::Register, "K", "Kızı"},
        {"Eşi", NevaPath::Register, ".", "."},      {" Kızı ", NevaPath::Register, "K", "Kızı"},
    };
    for (const auto& c : cases) {
        const auto [sex, kin] = nevaSex(QString::fromUtf8(c.cins), c.path);
        EXPECT_EQ(sex, QString::fromUtf8(c.sex)) << c.cins;
        EXPECT_EQ(kin, QString::fromUtf8(c.kin)) << c.cins;
    }
}

TEST(NevaRules, StaffNameSplit)
{
    // From the cases: two or three words put the last word into the surname, four words split two
    // and two, and a single word is only a surname. Runs of spaces collapse, and empty input gives
    // two empty parts.
    const struct {
        const char* name;
        const char* first;
        const char* last;
    } cases[] = {{"VELİ KARA", "VELİ", "KARA"},
                 {"AHMET CAN ER", "AHMET CAN", "ER"},
                 {"ALİ RIZA KARA DEMİR", "ALİ RIZA", "KARA DEMİR"},
                 {"KARA", "", "KARA"},
                 {"  VELİ   KARA ", "VELİ", "KARA"},
                 {"", "", ""}};
    for (const auto& c : cases) {
        const auto [first, last] = splitNevaStaffName(QString::fromUtf8(c.name));
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(last, QString::fromUtf8(c.last)) << c.name;
    }
}

TEST(NevaRules, ShareTextOfAnOwner)
{
    // A non-empty pay text wins and is trimmed. Otherwise the numerator and denominator build the
    // text: equal numbers, including 0/0, give "TAM", and the case 2/0 expects "2/1".
    const struct {
        const char* pay;
        qint64 payi, payda;
        const char* text;
    } cases[] = {{"1/4", 1, 4, "1/4"}, {"", 1, 4, "1/4"}, {"", 3, 3, "TAM"}, {"", 0, 0, "TAM"},
                 {"", 2, 0, "2/1"},    {" TAM ", 1, 1, "TAM"}};
    for (const auto& c : cases) {
        NevaOwner o;
        o.pay = QString::fromUtf8(c.pay);
        o.payi = c.payi;
        o.payda = c.payda;
        EXPECT_EQ(nevaShareText(o), QString::fromUtf8(c.text)) << c.pay << c.payi << "/" << c.payda;
    }
}

TEST(NevaRules, PageNumbersSkipGapsAndSeparateVolumes)
{
    // A pair of volume text and page number, in the shape planNevaPages takes.
    const auto v = [](const char* cilt, qint64 sayfa) { return std::make_pair(QString::fromLatin1(cilt), sayfa); };
    struct Case {
        std::vector<std::pair<QString, qint64>> in;
        std::vector<qint64> pages, separators;
    };
    // Pages 1, 2, 5 of one volume give IDs 1, 2, 4: pages 3 and 4 are missing, but only one ID is
    // skipped. A new volume puts a separator ID in front of its first page: 1, 2 then volume 2
    // gives separator 3 and page 4. A gap and a new volume together skip one ID and then take a
    // separator: 1, 3, then volume 2 gives 5 and 6. The first page is always ID 1, whatever its
    // page number.
    const Case cases[] = {
        {{v("1", 1), v("1", 2), v("1", 5)}, {1, 2, 4}, {}},
        {{v("1", 1), v("1", 2), v("2", 1)}, {1, 2, 4}, {3}},
        {{v("1", 1), v("1", 3), v("2", 7)}, {1, 3, 6}, {5}}, // a gap into a new volume: both
        {{v("1", 7)}, {1}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const NevaPagePlan plan = planNevaPages(c.in);
        EXPECT_EQ(plan.pageIds, c.pages);
        EXPECT_EQ(plan.separatorIds, c.separators);
    }
}

// ---- owner slots on written tables ----

class NevaSlotsTest : public ::testing::Test {
protected:
    // Writes the folder under a fresh numbered subdirectory, so several reads in one test never
    // overwrite each other. It then reads the named table row by row and turns each row into its
    // owner slots for the given path. The callback returns true for every row.
    std::vector<std::vector<NevaOwner>> read(const Folder& f, NevaPath path, const QString& table = QStringLiteral("MALIK"))
    {
        const QString folder = dir.filePath(QStringLiteral("neva%1").arg(++m_n));
        EXPECT_TRUE(f.write(folder));
        DbfFolderSource source(folder);
        const auto t = source.table(table);
        EXPECT_TRUE(t.has_value());
        std::vector<std::vector<NevaOwner>> out;
        source.forEachRow(t->name, [&](const QVariantList& row) {
            out.push_back(nevaOwnerSlots(*t, row, path));
            return true;
        });
        return out;
    }
    QTemporaryDir dir;
    int m_n = 0;
};

// The full row fills all 20 slots. The gap row has slots 1, 2, 4 and 5, but reading stops at the
// empty slot 3, so it gives 2 owners. The third row has no slots at all. The row marked deleted is
// skipped, which leaves 3 rows.
TEST_F(NevaSlotsTest, SlotsStopAtTheFirstEmptyOne)
{
    Folder f;
    Row full = ownerRow(1, 1);
    for (int n = 1; n <= 20; ++n)
        putSlot(full, n, QStringLiteral("AD%1").arg(n), QStringLiteral("SOYAD%1").arg(n), QStringLiteral("BABA%1").arg(n));
    f.add(QStringLiteral("MALIK"), full);
    Row gap = ownerRow(1, 2);
    for (int n : {1, 2, 4, 5})
        putSlot(gap, n, QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("B"));
    f.add(QStringLiteral("MALIK"), gap);
    f.add(QStringLiteral("MALIK"), ownerRow(1, 3));
    Row deleted = ownerRow(1, 4);
    putSlot(deleted, 1, QStringLiteral("SİLİNMİŞ"), QStringLiteral("S"), QStringLiteral("B"));
    deleted[QStringLiteral("_deleted")] = true;
    f.add(QStringLiteral("MALIK"), deleted);

    // Each element of rows is the list of owners of one MALIK record, in table order.
    const auto rows = read(f, NevaPath::Minutes);
    ASSERT_EQ(rows.size(), 3u); // the deleted record is not read
    ASSERT_EQ(rows[0].size(), 20u);
    EXPECT_EQ(rows[1].size(), 2u);
    EXPECT_TRUE(rows[2].empty()) << "a row whose first slot is empty names no owner";
    for (int n = 1; n <= 20; ++n) {
        const NevaOwner& o = rows[0][static_cast<size_t>(n - 1)];
        EXPECT_EQ(o.ad, QStringLiteral("AD%1").arg(n));
        EXPECT_EQ(o.nufKayYer, QStringLiteral("YER%1").arg(n)) << "slot " << n; // slot 8 from NUFUS_YA8
        EXPECT_EQ(o.ada, 1);
        EXPECT_EQ(o.parsel, 1);
    }
}

// With slotCount set to 2 the written table has only two slot columns, so the slot loop ends when
// the columns run out rather than at an empty slot.
TEST_F(NevaSlotsTest, MissingSlotColumnsEndTheLoopAndEmptyValuesBecomeDots)
{
    Folder f;
    f.slotCount = 2;
    Row r = ownerRow(7, 8);
    // Slot 1 has its name fields left empty and its sex given as "Kızı"; the lines after it also
    // blank the volume, birth date, nationality and registry columns that putSlot filled.
    putSlot(r, 1, QString(), QString(), QString(), QStringLiteral("Kızı"), QString());
    r[QStringLiteral("CILT1")] = QString();
    r[QStringLiteral("DOGUM_TA1")] = QString();
    r[QStringLiteral("UYRUK1")] = QString();
    r[QStringLiteral("NUFUS_YE1")] = QString();
    // Slot 2 gives the sex in capitals, "KIZI": the minutes path expects "." for it, the register
    // path K.
    putSlot(r, 2, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("KIZI"));
    f.add(QStringLiteral("MALIK"), r);

    const auto minutes = read(f, NevaPath::Minutes);
    ASSERT_EQ(minutes.size(), 1u);
    ASSERT_EQ(minutes[0].size(), 2u);
    const NevaOwner& o = minutes[0][0];
    // Empty name, father, volume and birth date come out as "." on the minutes path. The page "34"
    // is the only field not blanked, so it passes through unchanged.
    EXPECT_EQ((QStringList{o.ad, o.soyad, o.babaad, o.cilt, o.sayfa, o.dogumTrh}),
              (QStringList{".", ".", ".", ".", "34", "."}));
    // On the minutes path the share, nationality and registry place stay empty instead of ".".
    EXPECT_EQ((QStringList{o.pay, o.uyruk, o.nufKayYer, o.cinsiyet}), (QStringList{"", "", "", "KADIN"}));
    EXPECT_EQ(minutes[0][1].cinsiyet, QStringLiteral("."));

    const auto reg = read(f, NevaPath::Register);
    const NevaOwner& r1 = reg[0][0];
    // The register path fills the same empty fields with "." and adds the kinship text.
    EXPECT_EQ((QStringList{r1.pay, r1.uyruk, r1.nufKayYer, r1.cinsiyet, r1.yakinlik}),
              (QStringList{".", ".", ".", "K", "Kızı"}));
    EXPECT_EQ(reg[0][1].cinsiyet, QStringLiteral("K"));
    EXPECT_EQ(reg[0][1].yakinlik, QStringLiteral("Kızı"));
}

// ---- both paths on a project ----

class NevaImportTest : public ::testing::Test {
protected:
    // Each test starts with a fresh copy of the sample folder and a new project that already holds
    // three share codes and two sex codes. This lets the tests check that the existing code IDs
    // are kept and that new shares are appended after them.
    void SetUp() override
    {
        folder = dir.filePath(QStringLiteral("NEVA"));
        ASSERT_TRUE(sampleFolder().write(folder));
        project.open(makeProject(dir), Connection::Mode::ReadWrite);
        project.execScript(QStringLiteral(
            "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'V. İŞT.', 1), (3, '1/2', 0.5);"
            "INSERT INTO KOD_CINSIYET VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı');"));
    }

    // An empty from means the sample folder. A new NullProgress is made for each call, so these
    // runs are never cancelled.
    NevaResult run(NevaPath path, const QString& from = {})
    {
        NullProgress progress;
        return importNevaFolder(project, from.isEmpty() ? folder : from, path, messenger, progress);
    }

    QTemporaryDir dir;
    QString folder;
    Connection project;
    RecordingMessenger messenger;
};

TEST_F(NevaImportTest, AktarFillsTheMinutes)
{
    const NevaResult r = run(NevaPath::Minutes);
    // On failure, every message the import sent is printed.
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("Aktarım Tamamlandı"));
    EXPECT_EQ(r.owners, 6);

    // The parcel without a staff row is not taken.
    EXPECT_EQ(column(project, QStringLiteral("SELECT ADA, PARSEL, CILT, SAYFA, PAFTA, YUZOLCUM, m, dm FROM PARSEL ORDER BY ID")),
              (QStringList{"101|1|1|1|F1|1500.5|1500|50", "101|2|1|2|F1|1500.5|1500|50", "102|5|2|1|F1|1500.5|1500|50"}));
    // Natures in capitals ("." for none); localities; each parcel's numbers.
    EXPECT_EQ(column(project, QStringLiteral("SELECT ADI FROM KOD_NITELIK ORDER BY ID")), (QStringList{"TARLA", "BAĞ", "."}));
    // Each locality row points to the village row with ID 1, and an empty locality gets its own
    // "." row.
    EXPECT_EQ(column(project, QStringLiteral("SELECT ADI, MAH_KOY_ID FROM SOKAK_MEVKI ORDER BY ID")),
              (QStringList{"ÇAYIR|1", ".|1", "DERE|1"}));
    EXPECT_EQ(column(project, QStringLiteral("SELECT N.ADI, M.ADI FROM PARSEL P JOIN KOD_NITELIK N ON N.ID = P.NITELIK "
                                             "JOIN SOKAK_MEVKI M ON M.ID = P.SOKAK_MEVKI ORDER BY P.ID")),
              (QStringList{"TARLA|ÇAYIR", "BAĞ|.", ".|DERE"}));
    // Staff: persons by the split names; empty expert cells name nobody.
    EXPECT_EQ(column(project, QStringLiteral("SELECT K.AD, K.SOYAD FROM BILIRKISI B JOIN KISI K ON K.KISI_ID = B.KISI_ID "
                                             "ORDER BY B.ID")),
              (QStringList{"KAMİL|SARI", "HASAN|ÖZ"}));
    EXPECT_EQ(column(project, QStringLiteral(
                                  "SELECT (SELECT AD || ' ' || SOYAD FROM KISI WHERE KISI_ID = P.KAD_TEK1), "
                                  "(SELECT AD || ' ' || SOYAD FROM KISI WHERE KISI_ID = P.MUHTAR), "
                                  "(SELECT AD || ' ' || SOYAD FROM KISI WHERE KISI_ID = P.BKISI1), "
                                  "(SELECT AD || ' ' || SOYAD FROM KISI WHERE KISI_ID = P.BKISI2), P.BKISI3 FROM PARSEL P "
                                  "WHERE P.ADA = 101 AND P.PARSEL = 1")),
              (QStringList{"VELİ KARA|OSMAN AK|KAMİL SARI|HASAN ÖZ|<null>"}));
    EXPECT_EQ(column(project, QStringLiteral(
                                  "SELECT KAD_MUD, (SELECT AD || '/' || SOYAD FROM KISI WHERE KISI_ID = KAD_MUDURU), "
                                  "(SELECT AD || '/' || SOYAD FROM KISI WHERE KISI_ID = KONTROL_MUH), KAD_UYESI, ORMAN_MUH, "
                                  "ZIRAAT_MUH FROM KAD_SBT")),
              (QStringList{"POLATLI KADASTRO|SELİM/TAŞ|AHMET CAN/ER|<null>|ORMAN MÜH|<null>"}));
    // There is a single settlement row, taken from the folder.
    EXPECT_EQ(column(project, QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM")), QStringList{"ANKARA|POLATLI|ÇAMLICA"});

    // Persons: one per distinct ten values (another address, another person); no phantom owner.
    EXPECT_EQ(column(project, QStringLiteral("SELECT AD, SOYAD, BABAAD, ADRES, CINSIYET, DOGUM_TRH FROM KISI WHERE KISI_ID "
                                             "IN (SELECT KISI_ID FROM MALIK) ORDER BY KISI_ID")),
              (QStringList{"ALİ|KAYA|VELİ|KÖY|ERKEK|01/02/1950", "AYŞE|KAYA|VELİ|KÖY|KADIN|01/02/1950",
                           "MEHMET|KAYA|VELİ|KÖY|ERKEK|01/02/1950", "ALİ|KAYA|VELİ|ŞEHİR|ERKEK|01/02/1950",
                           "HAZİNE|.|.|KÖY|.|01/02/1950"}));
    // There are 11 persons in all, the same number the CLI reports: the 5 owner persons above, 2
    // experts, 1 technician, 1 headman and the 2 persons named in KAD_SBT.
    EXPECT_EQ(count(project, QStringLiteral("KISI")), 5 + 2 + 1 + 1 + 2);
    // Owners with their shares; the project's share codes keep their numbers, missing texts added;
    // the second owner table is read too.
    EXPECT_EQ(column(project, QStringLiteral("SELECT P.ADA || '/' || P.PARSEL, K.AD, S.ADI, M.VIST_PAY FROM MALIK M "
                                             "JOIN PARSEL P ON P.ID = M.PARSEL_ID JOIN KISI K ON K.KISI_ID = M.KISI_ID "
                                             "JOIN KOD_PAY S ON S.ID = M.PAY ORDER BY M.ID")),
              (QStringList{"101/1|ALİ|1/2|1", "101/1|AYŞE|1/2|1", "101/2|ALİ|TAM|1", "101/2|MEHMET|1/2|1",
                           "102/5|ALİ|1/3|1", "102/5|HAZİNE|2/3|1"}));
    // IDs 1 to 3 keep their names and values, including 'V. İŞT.' with value 1. The new shares 1/3
    // and 2/3 are appended as 4 and 5, and their values are rounded to 10 places so the
    // floating-point text compares exactly.
    EXPECT_EQ(column(project, QStringLiteral("SELECT ID, ADI, round(DEGER, 10) FROM KOD_PAY ORDER BY ID")),
              (QStringList{"1|TAM|1.0", "2|V. İŞT.|1.0", "3|1/2|0.5", "4|1/3|0.3333333333", "5|2/3|0.6666666667"}));
    // The share-total warning of the owner rules, in one list.
    const QStringList warnings = messenger.texts(RecordingMessenger::Kind::Warning);
    // 101/2 holds TAM plus 1/2, a total of 1.5, so it is warned about. 101/1 holds 1/2 plus 1/2,
    // exactly 1, so it is not. Every warning is gathered into one message.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("101/2: Paylar toplamı 1 den daha büyük")));
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("101/1")));

    // Acquisition texts and the joined rights of the imported parcels only.
    EXPECT_EQ(column(project, QStringLiteral("SELECT P.ADA || '/' || P.PARSEL, T.EDINIM, T.EDNMEMO FROM PARSEL_TUTANAK T "
                                             "JOIN PARSEL P ON P.ID = T.PARSEL_ID")),
              QStringList{"101/1|Miras yoluyla|Miras yoluyla"});
    // The two right rows are joined into one line per parcel. Rights with no text stay NULL.
    EXPECT_EQ(column(project, QStringLiteral("SELECT P.ADA || '/' || P.PARSEL, H.BEYANLAR, H.SERH, H.HAKLAR FROM HAKLAR H "
                                             "JOIN PARSEL P ON P.ID = H.PARSEL_ID")),
              QStringList{"101/1|Beyan bir dört|Şerh|<null>"});
}

TEST_F(NevaImportTest, KutugeAktarFillsTheLargeRegister)
{
    // Rights of the project's own parcels do not seed the register's side tables.
    project.execScript(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (77, 'projenin beyanı');"
                                      "INSERT INTO REHINLER (PARSEL_ID, HARF) VALUES (77, 'A');"));
    const NevaResult r = run(NevaPath::Register);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("Aktarım Tamamlandı!!!"));
    // The sample folder has no pledge rows, so the pledge notice must not appear.
    EXPECT_FALSE(messenger.texts().contains(QStringLiteral("Rehin var")));

    // Pages 1, 2, 5 of volume 1 → IDs 1, 2, 4; a separator before volume 2.
    EXPECT_EQ(column(project, QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, NITELIK, MEVKII, KOY "
                                             "FROM KUTUK_B ORDER BY ID")),
              (QStringList{"1|1|1|1|101|1|Tarla|ÇAYIR|ÇAMLICA", "2|2|1|2|101|2|bağ|<null>|ÇAMLICA",
                           "4|4|1|5|101|3|Tarla|ÇAYIR|ÇAMLICA", "5|99999|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "6|6|2|1|102|5|<null>|DERE|ÇAMLICA"}));
    // Volume 1 pages 1, 2, 5 get IDs 1, 2, 4; separator 5 is a row holding only the 99999 marker;
    // volume 2 page 1 gets ID 6. Parcel 101/3, which the minutes path left out, is a register page
    // here.
    EXPECT_EQ(r.separators, 1);
    // Owner lines of both owner tables with their printed texts (the register's five rules).
    const QStringList lines = column(project, QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, PAY, CINSIYET, YAKINLIK, "
                                                             "HANEKUTUK, MALIK FROM MALIK_B ORDER BY ID"));
    // The printed owner text is "AD SOYAD : BABAAD kinship share". A TAM share is left out, a "."
    // share is printed as ".", and an owner with no sex or kinship gets no kinship word.
    EXPECT_EQ(lines, (QStringList{"1|ALİ|KAYA|VELİ|1/2|E|Oğlu|12/34|ALİ KAYA : VELİ Oğlu 1/2",
                                  "1|AYŞE|KAYA|VELİ|1/2|K|Kızı|12/34|AYŞE KAYA : VELİ Kızı 1/2",
                                  "2|ALİ|KAYA|VELİ|TAM|E|Oğlu|12/34|ALİ KAYA : VELİ Oğlu",
                                  "2|MEHMET|KAYA|VELİ|1/2|E|Oğlu|12/34|MEHMET KAYA : VELİ Oğlu 1/2",
                                  "6|ALİ|KAYA|VELİ|.|E|Oğlu|12/34|ALİ KAYA : VELİ Oğlu .",
                                  "6|HAZİNE|.|.|2/3|.|.|12/34|HAZİNE . : 2/3"}));
    // The n-th texts of a right row side by side; rows without any left out.
    EXPECT_EQ(column(project, QStringLiteral("SELECT PARSEL_ID, BEYANLAR, SERH, HAKLAR FROM KUTUK_HAKLAR ORDER BY ID")),
              (QStringList{"1|Beyan|Şerh|<null>", "1|bir|<null>|yalnız ikinci", "1|dört|<null>|<null>"}));
    // Pledges are never copied into the register; the project's own REHINLER row is not copied
    // either.
    EXPECT_EQ(count(project, QStringLiteral("KUTUK_REHINLER")), 0);
    // The minutes are not touched.
    EXPECT_EQ(count(project, QStringLiteral("PARSEL")), 0);
    EXPECT_EQ(count(project, QStringLiteral("KISI")), 0);
}

// A pledge row in the folder does not stop the register path. The import only announces it with
// "Rehin var" and still writes nothing into KUTUK_REHINLER.
TEST_F(NevaImportTest, PledgesAreNamedNotTransferred)
{
    Folder f = sampleFolder();
    f.tables[QStringLiteral("REHINLER")] = QJsonArray{Row{{QStringLiteral("TASDIK_NO"), 1}, {QStringLiteral("HARF"), QStringLiteral("A")}}};
    const QString other = dir.filePath(QStringLiteral("REHINLI"));
    ASSERT_TRUE(f.write(other));
    ASSERT_TRUE(run(NevaPath::Register, other).ok);
    EXPECT_TRUE(messenger.texts().contains(QStringLiteral("Rehin var")));
    EXPECT_EQ(count(project, QStringLiteral("KUTUK_REHINLER")), 0);
}

// The two paths write separate tables, so either order gives the same counts: the minutes path
// adds 3 parcels and 6 owners, the register path adds 5 KUTUK_B rows and 6 owner lines. The
// folder's hashes stay the same after all four runs.
TEST_F(NevaImportTest, BothPathsOneAfterTheOtherAndTheFolderStaysAsItWas)
{
    const auto before = folderHashes(folder);
    ASSERT_TRUE(run(NevaPath::Minutes).ok);
    ASSERT_TRUE(run(NevaPath::Register).ok);
    EXPECT_EQ(count(project, QStringLiteral("PARSEL")), 3);
    EXPECT_EQ(count(project, QStringLiteral("MALIK")), 6);
    EXPECT_EQ(count(project, QStringLiteral("KUTUK_B")), 5);
    EXPECT_EQ(count(project, QStringLiteral("MALIK_B")), 6);
    // The other way round in a fresh project.
    Connection second(makeProject(dir, QStringLiteral("ikinci.tkdb")));
    NullProgress progress;
    ASSERT_TRUE(importNevaFolder(second, folder, NevaPath::Register, messenger, progress).ok);
    ASSERT_TRUE(importNevaFolder(second, folder, NevaPath::Minutes, messenger, progress).ok);
    EXPECT_EQ(count(second, QStringLiteral("PARSEL")), 3);
    EXPECT_EQ(count(second, QStringLiteral("MALIK_B")), 6);
    // Nothing was written into the folder, no file added.
    EXPECT_EQ(folderHashes(folder), before);
}

TEST_F(NevaImportTest, ARepeatedAktarIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(run(NevaPath::Minutes).ok);
    // The snapshot is taken after the first successful run, so the refused run must leave exactly
    // that state behind.
    const QStringList before = snapshot(project);
    messenger.clear();
    const NevaResult r = run(NevaPath::Minutes);
    EXPECT_FALSE(r.ok);
    // The refusal is the only message, and it lists every parcel of the folder that is already in
    // the project.
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Bu klasördeki parseller projede zaten kayıtlı, aktarım "
                                                            "yapılmadı: 101/1, 101/2, 102/5")});
    EXPECT_EQ(snapshot(project), before);
}

TEST_F(NevaImportTest, ARepeatedKutugeAktarAsksFirst)
{
    ASSERT_TRUE(run(NevaPath::Register).ok);
    const QStringList before = snapshot(project);
    // The register rows are collected without the rights IDs and without the owner-line IDs beyond
    // their page, so the comparison after a rebuild checks content and order.
    const auto registerRows = [&] {
        return column(project, QStringLiteral("SELECT * FROM KUTUK_B ORDER BY ID")) +
               column(project, QStringLiteral("SELECT KUTUK_ID, MALIK FROM MALIK_B ORDER BY ID")) +
               column(project, QStringLiteral("SELECT PARSEL_ID, HAKLAR, SERH, BEYANLAR FROM KUTUK_HAKLAR ORDER BY ID"));
    };
    const QStringList firstRows = registerRows();
    messenger.clear();
    // Answering no to the rebuild question cancels the run: exactly the question and the cancel
    // notice appear, and nothing changes.
    messenger.queueAnswers({false});
    const NevaResult no = run(NevaPath::Register);
    EXPECT_TRUE(no.cancelled);
    EXPECT_EQ(messenger.texts(), (QStringList{"KUTUK_B Tablosu Tekrar Oluşturulsun mu?", "işlem iptal edildi"}));
    EXPECT_EQ(snapshot(project), before);

    messenger.clear();
    // Answering yes rebuilds the register, and the rows equal the first run's, which shows the old
    // rows were removed rather than appended to.
    messenger.queueAnswers({true});
    ASSERT_TRUE(run(NevaPath::Register).ok);
    EXPECT_EQ(messenger.texts().first(), QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"));
    EXPECT_EQ(registerRows(), firstRows) << "rebuilt, not appended";
}

TEST_F(NevaImportTest, AMissingTableStopsBeforeAnyChange)
{
    const struct {
        const char* omitted;
        NevaPath path;
    } cases[] = {{"GOREV", NevaPath::Minutes},  {"MALIK1", NevaPath::Minutes}, {"BIL", NevaPath::Minutes},
                 {"EDINME", NevaPath::Minutes}, {"REHINLER", NevaPath::Register}, {"HAKLAR", NevaPath::Register},
                 {"MALIK1", NevaPath::Register}};
    // One snapshot of the untouched project serves every case: each failed run must leave it as it
    // was.
    const QStringList before = snapshot(project);
    int n = 0;
    // Each case writes the sample folder without one table into its own directory. The run must
    // fail with that file's name as the only message.
    for (const auto& c : cases) {
        Folder f = sampleFolder();
        f.omit << QString::fromLatin1(c.omitted);
        const QString other = dir.filePath(QStringLiteral("eksik%1").arg(++n));
        ASSERT_TRUE(f.write(other));
        messenger.clear();
        EXPECT_FALSE(run(c.path, other).ok) << c.omitted;
        EXPECT_EQ(messenger.texts(), QStringList{QString::fromLatin1(c.omitted) + QStringLiteral(".DBF okunamadı!!!")});
        EXPECT_EQ(snapshot(project), before) << c.omitted;
    }
    // A table the other path reads is not needed: the register path runs without GOREV.DBF.
    Folder f = sampleFolder();
    // A table that only the minutes path reads is not needed by the register path: without GOREV,
    // BIL and EDINME the register run still succeeds.
    f.omit << QStringLiteral("GOREV") << QStringLiteral("BIL") << QStringLiteral("EDINME");
    const QString other = dir.filePath(QStringLiteral("kutuk"));
    ASSERT_TRUE(f.write(other));
    EXPECT_TRUE(run(NevaPath::Register, other).ok);
}

TEST_F(NevaImportTest, AFolderThatCannotBeReadAndACancel)
{
    messenger.clear();
    // A folder that does not exist fails with exactly one message about the unreadable source.
    EXPECT_FALSE(run(NevaPath::Minutes, dir.filePath(QStringLiteral("yok"))).ok);
    EXPECT_EQ(messenger.texts().size(), 1);
    EXPECT_TRUE(messenger.texts().first().startsWith(QStringLiteral("Kaynak veritabanı okunamadı")));

    ASSERT_TRUE(run(NevaPath::Register).ok);
    const QStringList before = snapshot(project);
    // The default answer yes gets the register path past the rebuild question. Cancel is requested
    // before the run starts, so both paths must end with the cancel notice and leave the snapshot
    // unchanged.
    for (NevaPath path : {NevaPath::Minutes, NevaPath::Register}) {
        messenger.clear();
        messenger.setDefaultAnswer(true);
        NullProgress progress;
        progress.requestCancel();
        const NevaResult r = importNevaFolder(project, folder, path, messenger, progress);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(messenger.texts().last(), QStringLiteral("işlem iptal edildi"));
        EXPECT_EQ(snapshot(project), before);
    }
}

} // namespace
