// The list prints of the report window and the lists behind them, on small projects copied from
// the template: dispatch, signature placement, the five-year sale cutoff, the sale's buyer share,
// dispute statistics, running numbers of the commission lists and the undocumented book under
// both sources.
#include "support/ProgramReports.h"
#include "common/AppState.h"
#include "db/Connection.h"
#include "lists/KindLists.h"
#include "lists/OwnerLists.h"
#include "lists/ReportDispatch.h"
#include "lists/commission/CommissionLists.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::lists;
using namespace orv::grid;

namespace {

// Persons 1-4, one locality and nature, share ids 9001 (1/2) and 9002 (1/4); KAD_TEK and KAD_SBT name
// the officials who sign.
const char* const kBase =
    "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (9001, '1/2', 0.5), (9002, '1/4', 0.25);"
    "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (900, 'TARLA');"
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (900, 'KÖYİÇİ');"
    "DELETE FROM YERLESIM; INSERT INTO YERLESIM (ID, IL, ILCE, BELDE, MAH_KOY) VALUES (1, 'KONYA', 'MERAM', '', 'KARAHÜYÜK');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, TC_KIMLIK_NO, DOGUM_TRH) VALUES "
    "(1, 'ALİ', 'YILMAZ', 'HASAN', '11111111110', '1950'), (2, 'AYŞE', 'KARA', 'MEHMET', '22222222220', '1960'),"
    "(3, 'VELİ', 'ŞEN', 'OSMAN', NULL, '1970'), (4, 'ZEHRA', 'AK', 'CEMAL', NULL, '1980'),"
    "(5, 'TEKNİSYEN', 'BİR', 'X', NULL, NULL), (6, 'TEKNİSYEN', 'İKİ', 'X', NULL, NULL), (7, 'KONTROL', 'MEMURU', 'X', NULL, NULL);"
    "DELETE FROM KAD_TEK; INSERT INTO KAD_TEK (KISI_ID) VALUES (5), (6);"
    "DELETE FROM KAD_SBT; INSERT INTO KAD_SBT (ID, KAD_MUD, TASARRUF_KONT_MEM) VALUES (1, 'MERAM', 7);";

// Members initialise in declaration order, so home must come before path, which calls home.file,
// and both before the connection is opened in the body.
struct Project {
    test::TempHome home;
    QString path = home.file(QStringLiteral("p.tkdb"));
    db::Connection c;
    explicit Project(const QString& sql)
    {
        test::ensureGuiApplication();
        // Each Project works on its own copy of the template, so tests never change the shared
        // Tesis.tkdb.
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        // The copy may carry a read-only permission; adding the owner write bit lets execScript
        // change the copy.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // kBase runs first, so the caller's SQL can rely on persons 1-7, the share, nature and
        // locality codes, and the signing officials.
        c.execScript(QString::fromUtf8(kBase) + sql);
    }
};

// Returns the page's runs as whole strings; QStringList::contains then matches entire runs, not
// substrings.
QStringList texts(const reports::Page& page)
{
    QStringList out;
    for (const reports::TextRun& t : page.texts)
        out << t.text;
    return out;
}

reports::Document generateNamed(db::Connection& c, const AppState& state, const QString& name)
{
    reports::Document doc;
    // EXPECT rather than ASSERT: when the name is unknown the function still returns an empty
    // document, and the caller's checks fail on it.
    std::unique_ptr<reports::Report> report = prepareReport(test::sharedProgramReports(), c, nullptr, state, name);
    EXPECT_TRUE(report) << name.toStdString();
    if (report) {
        // complete is checked so a document cut short during generation does not pass for a short
        // report.
        EXPECT_TRUE(reports::generateDocument(*report, doc).complete);
    }
    return doc;
}

// Counts pages holding a run equal to text, at most one per page however often the text repeats on
// it.
int pagesWith(const reports::Document& doc, const QString& text)
{
    int n = 0;
    for (const reports::Page& p : doc.pages)
        n += texts(p).contains(text) ? 1 : 0;
    return n;
}


const QString kSignature = QStringLiteral("Tarafımızdan hazırlanmıştır......./......./20......");

// `n` parcels (1-3 in block 101, the others in 102; parcel numbers 10, 20, …) with minutes dated
// 2024-03-01, each owned whole by person 1 and sent to the commission.
QString parcels(int n, const char* extra = "")
{
    // seq yields 1..n. ADA is 101 + (i > 3), because the comparison gives 0 or 1, so parcels 1-3
    // fall in block 101 and the rest in 102. Areas are 1000 + i (1001, 1002, 1003…), which the
    // area checks below rely on. extra runs after the owner rows.
    return QStringLiteral("WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < %1)"
                          " INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI,"
                          " TUTANAK_HAZ_TRH, SENETSIZLST, BELGESIZ_TOPLAM, KOMISYON_AKTAR) SELECT i, 101 + (i > 3), i * 10,"
                          " 'P1', 1000 + i, '', '1000', '00', 900, 900, '2024-03-01', 1, 0, 1 FROM seq;"
                          " INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) SELECT ID, 1, 1, 1 FROM PARSEL;%2")
        .arg(n)
        .arg(QString::fromUtf8(extra));
}

} // namespace

TEST(ListPrints, DispatchGivesEachNameItsLayoutAndNothingForAnUnknownName)
{
    Project p(parcels(2));
    AppState state;
    // The three remembered persons are set so that the single-person reports have someone to
    // print.
    state.ownerReportPerson = 1;
    state.ownerParcelReportPerson = 1;
    state.undocumentedReportPerson = 1;
    for (const char* name : {"RPBELGESIZ", "RPHIBE", "RPSATIS", "RPVERASET", "RPDAVALI", "REPBELGESIZ", "REPMALIK",
                             "RPMALIYE", "RPKomisyon1", "RPKomisyon2"}) {
        std::unique_ptr<reports::Report> r = prepareReport(test::sharedProgramReports(), p.c, nullptr, state, QString::fromLatin1(name));
        ASSERT_TRUE(r) << name;
        EXPECT_EQ(r->name, QString::fromLatin1(name));
    }
    // Both an unknown name and an empty name give a null report instead of a fallback layout.
    EXPECT_FALSE(prepareReport(test::sharedProgramReports(), p.c, nullptr, state, QStringLiteral("YOKBOYLE")));
    EXPECT_FALSE(prepareReport(test::sharedProgramReports(), p.c, nullptr, state, QString()));
}

TEST(ListPrints, SignaturesGoOnEveryPageOrOnceAfterTheLastRow)
{
    // 80 gifts: more than one landscape page.
    Project p(parcels(80, "INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID, TARIH) SELECT ID, 2, 1, '2020-01-01' FROM PARSEL;"));
    AppState state;
    // With signatures on every page, each page carries the line; switched off, it appears once, on
    // the last page, beside the officials named in KAD_TEK and KAD_SBT.
    state.signaturesEveryPage = true;
    const reports::Document every = generateNamed(p.c, state, QStringLiteral("RPHIBE"));
    ASSERT_GT(every.pageCount(), 1);
    EXPECT_EQ(pagesWith(every, kSignature), every.pageCount());
    state.signaturesEveryPage = false;
    const reports::Document last = generateNamed(p.c, state, QStringLiteral("RPHIBE"));
    EXPECT_EQ(pagesWith(last, kSignature), 1);
    EXPECT_TRUE(texts(last.pages.back()).contains(kSignature));
    EXPECT_TRUE(texts(last.pages.back()).contains(QStringLiteral("TEKNİSYEN BİR")));
    EXPECT_TRUE(texts(last.pages.back()).contains(QStringLiteral("KONTROL MEMURU")));
}

TEST(ListPrints, DisputeStatisticsStandInTheSummaryOnly)
{
    // Parcel 1: two disputes filed before the cadastre and one during the posting; parcel 2: one
    // filed during the posting; parcel 3: a dispute with both courts empty.
    Project p(parcels(3, "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO, KAD_ONCESI, ILAN_SONRASI) VALUES "
                         "(1, '1', 'ASLİYE', NULL), (1, '2', 'ASLİYE', NULL), (1, '3', NULL, 'KADASTRO'),"
                         "(2, '4', NULL, 'KADASTRO'), (3, '5', NULL, '');"));
    // Disputes count per row for the separate columns: parcel 1's two pre-cadastre rows give
    // beforeCount 2 and area 1001 × 2 = 2002. Posting counts parcel 1 and parcel 2, 1001 + 1002 =
    // 2003. The total counts each parcel once, including parcel 3 whose courts are NULL and empty:
    // 1001 + 1002 + 1003 = 3006.
    const DisputeStatistics s = disputeStatistics(p.c);
    EXPECT_EQ(s.beforeCount, 2);
    EXPECT_DOUBLE_EQ(s.beforeArea, 2002);
    EXPECT_EQ(s.postingCount, 2);
    EXPECT_DOUBLE_EQ(s.postingArea, 1001 + 1002);
    EXPECT_EQ(s.totalCount, 3);
    EXPECT_DOUBLE_EQ(s.totalArea, 1001 + 1002 + 1003);
    const QString line1 = disputeStatisticsLine1(s);
    EXPECT_EQ(line1, QStringLiteral("Kadastro Öncesi Davalı Parsel Sayısı: 2 Toplam Yüzölçümü:2002   İlan Sonrası Davalı "
                                    "Parsel Sayısı: 2 Toplam Yüzölçümü:2003"));
    EXPECT_EQ(disputeStatisticsLine2(s), QStringLiteral("Toplam Davalı Parsel Sayısı:3 Toplam Yüzölçümü:3006"));

    AppState state;
    state.signaturesEveryPage = false;
    // The first statistics line belongs to the closing summary: printed once when signatures come
    // once, and absent when they are on every page.
    EXPECT_EQ(pagesWith(generateNamed(p.c, state, QStringLiteral("RPDAVALI")), line1), 1);
    state.signaturesEveryPage = true;
    EXPECT_EQ(pagesWith(generateNamed(p.c, state, QStringLiteral("RPDAVALI")), line1), 0);
}

TEST(ListPrints, SaleCutoffIsStrictlyAfterTheSameDayFiveYearsBefore)
{
    struct Case {
        const char* minutes;
        const char* sale;
        bool listed;
    };
    const Case cases[] = {
        {"2024-03-01", "2019-03-01", false}, // exactly five years
        {"2024-03-01", "2019-03-02", true},  // one day inside
        {"2024-03-01", "2019-02-28", false},
        {"2024-02-29", "2019-03-01", false}, // 29 February: five years before rolls to 1 March
        {"2024-02-29", "2019-02-28", false},
        {"2024-02-29", "2019-03-02", true},
        {"2024-03-01", "2024-05-01", true},  // after the minutes: no upper bound
    };
    for (const Case& k : cases) {
        // Each case gets a fresh project, so one sale never affects another. The sale goes from
        // person 2 to person 1 on parcel 1, whose minutes date is replaced.
        Project p(parcels(1, "") + QStringLiteral("UPDATE PARSEL SET TUTANAK_HAZ_TRH = '%1';"
                                                 "INSERT INTO SATIS (PARSEL_ID, SATAN_KISI_ID, ALAN_KISI_ID, TARIH, BEDELI)"
                                                 " VALUES (1, 2, 1, '%2', '1000 TL');")
                                      .arg(QString::fromLatin1(k.minutes), QString::fromLatin1(k.sale)));
        // A sale is listed only when its date is strictly after the minutes date minus five years.
        // With minutes on 2024-02-29 that bound is 2019-03-01, so 2019-03-01 is left out and
        // 2019-03-02 is listed.
        EXPECT_EQ(kindListRows(p.c, KindList::Satis).rowCount(), k.listed ? 1 : 0) << k.minutes << " " << k.sale;
    }
}

TEST(ListPrints, SaleShowsTheBuyersOwnShareOnce)
{
    // Parcel 1 held half by the buyer (1) and half by someone else (2); parcel 2's buyer (3) owns
    // no row in it.
    Project p(parcels(2, "") +
              QStringLiteral("DELETE FROM MALIK; INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 9001), (1, 2, 9001), (2, 4, 1);"
                             "INSERT INTO SATIS (PARSEL_ID, SATAN_KISI_ID, ALAN_KISI_ID, TARIH, BEDELI) VALUES"
                             " (1, 4, 1, '2022-01-01', '5000 TL'), (2, 4, 3, '2022-01-01', '700 TL');"));
    // Parcel 1 has two owner rows, yet gives one row, carrying only the buyer's share. Share id
    // 9001 is named "1/2" in kBase.
    const GridTable rows = kindListGrid(p.c, KindList::Satis);
    ASSERT_EQ(rows.rowCount(), 2);
    // Column indices in the sale grid: 9 is the buyer's name and 14 is the buyer's share.
    const int pay = 14, buyer = 9;
    EXPECT_EQ(rows.value(0, buyer).toString(), QStringLiteral("ALİ"));
    EXPECT_EQ(rows.value(0, pay).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(rows.value(1, buyer).toString(), QStringLiteral("VELİ"));
    // Buyer 3 owns no row in parcel 2, so the share cell is NULL rather than another owner's
    // share.
    EXPECT_TRUE(rows.value(1, pay).isNull());
}

TEST(ListPrints, CommissionRunningNumbersGoOnAcrossPagesAndRepeatedBlocksStayEmpty)
{
    Project p(parcels(70));
    AppState state;
    const reports::Document doc = generateNamed(p.c, state, QStringLiteral("RPKomisyon1"));
    ASSERT_GT(doc.pageCount(), 1);
    const QStringList second = texts(doc.pages[1]);
    bool continued = false;
    // The test takes a run reading "60" on the second page as the sign that numbering carried on
    // from the first.
    for (const QString& t : second)
        continued = continued || t == QStringLiteral("60");
    EXPECT_TRUE(continued);
    const QStringList first = texts(doc.pages[0]);
    // Block 101 has three rows and 102 has the rest, yet each is printed once, on the first row of
    // its block.
    EXPECT_EQ(first.count(QStringLiteral("101")), 1); // block 101 printed on its first row only
    EXPECT_EQ(first.count(QStringLiteral("102")), 1);

    const commission::CommissionTotals t = commission::commissionTotals(p.c);
    EXPECT_EQ(t.parcels, 70);
}

TEST(ListPrints, EmptyCommissionListStillPrintsHeadersAndSignatures)
{
    // Braces avoid the most vexing parse: Project p(QString()) would declare a function. The empty
    // string adds no parcels.
    Project p{QString()};
    AppState state;
    // Both signature modes must still give one page, with the headings and signatures, even with
    // no rows.
    for (const bool every : {false, true}) {
        state.signaturesEveryPage = every;
        const reports::Document one = generateNamed(p.c, state, QStringLiteral("RPKomisyon1"));
        ASSERT_EQ(one.pageCount(), 1);
        EXPECT_TRUE(texts(one.pages[0]).contains(QStringLiteral("KIYMETLERİ BELİRLİ OLMAYAN TAŞINMAZ MALLAR")));
        EXPECT_TRUE(texts(one.pages[0]).contains(QStringLiteral("TEKNİSYEN BİR")));
        const reports::Document two = generateNamed(p.c, state, QStringLiteral("RPKomisyon2"));
        ASSERT_EQ(two.pageCount(), 1);
        EXPECT_TRUE(texts(two.pages[0]).contains(QStringLiteral("KOMİSYON BAŞKANI")));
    }
}

TEST(ListPrints, CommissionListKeepsParcelsWithoutCodes)
{
    // Parcel 2 loses its nature and locality codes but must still be counted, giving two rows.
    Project p(parcels(2) + QStringLiteral("UPDATE PARSEL SET NITELIK = NULL, SOKAK_MEVKI = NULL WHERE ID = 2;"));
    EXPECT_EQ(kindListGrid(p.c, KindList::Komisyon).rowCount(), 2);
}

TEST(ListPrints, UndocumentedBookUnderBothSources)
{
    // Person 1 owns parcel 1 (owner rows source); person 3 holds an undocumented record of
    // parcel 2 (undocumented records source).
    Project p(parcels(2) + QStringLiteral("UPDATE PARSEL SET BELGESIZ_TOPLAM = 500, BELGESIZ_KURU = 500;"
                                          "INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (2, 3, 9001);"));
    AppState state;
    // With belgesizMalik true the book reads owner rows: person 1 owns both parcels whole, so 500
    // + 500 gives 1000,00.
    state.belgesizMalik = true;
    reports::Document owners = generateNamed(p.c, state, QStringLiteral("RPBELGESIZ"));
    ASSERT_EQ(owners.pageCount(), 1);
    EXPECT_TRUE(texts(owners.pages[0]).contains(QStringLiteral("YILMAZ")));
    EXPECT_FALSE(texts(owners.pages[0]).contains(QStringLiteral("ŞEN")));
    EXPECT_TRUE(texts(owners.pages[0]).contains(QStringLiteral("1000,00"))); // 2 × 500, "#.00"
    state.belgesizMalik = false;
    // With belgesizMalik false it reads undocumented records: person 3 holds share 9001, so 500 ×
    // 0.5 gives 250,00.
    reports::Document records = generateNamed(p.c, state, QStringLiteral("RPBELGESIZ"));
    ASSERT_EQ(records.pageCount(), 1);
    EXPECT_TRUE(texts(records.pages[0]).contains(QStringLiteral("ŞEN")));
    EXPECT_FALSE(texts(records.pages[0]).contains(QStringLiteral("YILMAZ")));
    EXPECT_TRUE(texts(records.pages[0]).contains(QStringLiteral("250,00")));
}

TEST(ListPrints, SinglePersonPrintsFollowTheRememberedPerson)
{
    Project p(parcels(3) + QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (2, 2, 9001);"
                                          "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO, KAD_ONCESI) VALUES (2, '1', 'ASLİYE');"));
    AppState state;
    state.ownerReportPerson = 2;
    // Person 2 owns only parcel 2, through share 9001, so the count is 1.
    reports::Document doc = generateNamed(p.c, state, QStringLiteral("REPMALIK"));
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("AYŞE KARA ADINA KAYITLI PARSEL LİSTESİ")));
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("Toplam: 1 Adet Parsel")));

    // A person without parcels: header, no rows, a count of 0.
    state.ownerReportPerson = 4;
    doc = generateNamed(p.c, state, QStringLiteral("REPMALIK"));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("Toplam: 0 Adet Parsel")));

    // The owner parcel print: the title with its two blanks, the disputed choice.
    state.ownerParcelReportPerson = 1;
    state.ownerParcelFilter = static_cast<int>(ParcelFilter::Disputed);
    // The disputed filter leaves only parcel 2, whose area of 1002 prints as 1.002,00. The title
    // keeps two spaces before ADINA.
    state.personListTitle = ownerParcelTitle(QStringLiteral("ALİ"), QStringLiteral("YILMAZ"), ParcelFilter::Disputed);
    doc = generateNamed(p.c, state, QStringLiteral("RPMALIYE"));
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("ALİ YILMAZ  ADINA KAYITLI DAVALI PARSEL LİSTESİ")));
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("Toplam: 1 Adet Parsel")));
    EXPECT_TRUE(texts(doc.pages[0]).contains(QStringLiteral("Toplam: 1.002,00 m²")));
}

TEST(OwnerLists, ParcelChoiceAndTheFooterOfAllParcels)
{
    Project p(parcels(3) + QStringLiteral("INSERT INTO DAVA (PARSEL_ID, DOSYA_NO) VALUES (2, '1');"
                                          "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (3, 2, 9002);"));
    // Person 1 owns all three parcels and only parcel 2 is disputed, so the counts are 3, 1 and 2.
    EXPECT_EQ(ownerParcelListGrid(p.c, 1, ParcelFilter::All).rowCount(), 3);
    EXPECT_EQ(ownerParcelListGrid(p.c, 1, ParcelFilter::Disputed).rowCount(), 1);
    EXPECT_EQ(ownerParcelListGrid(p.c, 1, ParcelFilter::Undisputed).rowCount(), 2);
    EXPECT_EQ(ownerParcelListGrid(p.c, 2, ParcelFilter::Disputed).rowCount(), 0);
    // Person 2 owns only parcel 3, which is undisputed: the disputed list is empty, yet the area
    // total still gives that parcel's 1003.
    EXPECT_DOUBLE_EQ(ownerAreaTotal(p.c, 2), 1003); // whatever the choice
    // The owned area by the owner row's share id.
    const GridTable two = ownerParcelListGrid(p.c, 2, ParcelFilter::All);
    ASSERT_EQ(two.rowCount(), 1);
    // Column 7 is the owned area, 1003 × 0.25 = 250.75, from share id 9002.
    EXPECT_DOUBLE_EQ(two.value(0, 7).toDouble(), 1003 * 0.25);
}

TEST(OwnerLists, FindByTheFilledFields)
{
    GridTable g(QString(), {{QStringLiteral("Adı")}, {QStringLiteral("Soyadı")}, {QStringLiteral("Baba Adı")}});
    g.addRow({QStringLiteral("ALİ"), QStringLiteral("KARA"), QStringLiteral("VELİ")});
    g.addRow({QStringLiteral("ALİ"), QStringLiteral("YILMAZ"), QStringLiteral("HASAN")});
    g.addRow({QStringLiteral("İSMAİL"), QStringLiteral("AK"), QStringLiteral("HASAN")});
    struct Case {
        const char* ad;
        const char* soyad;
        const char* babaad;
        int row;
    };
    // Filled fields match case-insensitively by prefix, empty fields are ignored, and the first
    // matching row wins. "ali" finds row 0, not row 1. "i" finds İSMAİL, not ALİ, even though ALİ
    // contains İ. A filled field that matches nothing, like "V" against HASAN, gives -1, as do
    // three empty fields.
    const Case cases[] = {
        {"", "", "", -1},        {"ali", "", "", 0},        {"", "yıl", "", 1},      {"", "", "has", 1},
        {"ALİ", "", "HAS", 1},   {"ALİ", "Y", "", 1},        {"", "AK", "HASAN", 2},  {"i", "", "", 2},
        {"ALİ", "YILMAZ", "V", -1}, {"Zeki", "", "", -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(findPerson(g, QString::fromUtf8(k.ad), QString::fromUtf8(k.soyad), QString::fromUtf8(k.babaad)), k.row)
            << k.ad << "|" << k.soyad << "|" << k.babaad;
}

TEST(KindLists, FindBlockParcelByTheFilledFields)
{
    GridTable g(QString(), {{QStringLiteral("Ada"), ColumnType::Integer}, {QStringLiteral("Parsel"), ColumnType::Integer}});
    g.addRow({101, 5});
    g.addRow({102, 1});
    g.addRow({102, 5});
    struct Case {
        const char* ada;
        const char* parsel;
        int row;
    };
    // Filled fields must equal the integer cells: "5" alone finds row 0 first, "102" alone finds
    // row 1, and text that is not a number finds nothing.
    const Case cases[] = {{"", "", -1}, {"102", "", 1}, {"", "5", 0}, {"102", "5", 2}, {"103", "", -1}, {"abc", "", -1}};
    for (const Case& k : cases)
        EXPECT_EQ(findBlockParcel(g, QString::fromLatin1(k.ada), QString::fromLatin1(k.parsel)), k.row) << k.ada << "/" << k.parsel;
}

TEST(ReportWindow, ZoomBoxTakesNumbersWithinTenAndFourHundred)
{
    struct Case {
        const char* text;
        int percent;
    };
    // Text that is not a number, or is empty, gives 100. Numbers are held within 10 to 400, so
    // "0", "-20" and "5" give 10 and "1000" gives 400. "75,5" gives 75.
    const Case cases[] = {{"150", 150}, {"abc", 100}, {"", 100}, {"0", 10}, {"-20", 10}, {"5", 10}, {"1000", 400}, {"75,5", 75}};
    for (const Case& k : cases)
        EXPECT_EQ(zoomFromText(QString::fromLatin1(k.text)), k.percent) << k.text;
}

TEST(ReportWindow, RemembersThePersonByKeyNotByRow)
{
    AppState state;
    state.ownerReportPerson = 42;
    state.undocumentedReportPerson = 7;
    // The remembered person reaches the report as its KISI_ID option. RPMALIYE gets no such
    // option.
    EXPECT_EQ(reportOptions(state, QStringLiteral("REPMALIK")).value(QStringLiteral("KISI_ID")), QStringLiteral("42"));
    EXPECT_EQ(reportOptions(state, QStringLiteral("REPBELGESIZ")).value(QStringLiteral("KISI_ID")), QStringLiteral("7"));
    EXPECT_FALSE(reportOptions(state, QStringLiteral("RPMALIYE")).contains(QStringLiteral("KISI_ID")));
    GridTable g(QString(), {{QStringLiteral("Adı")}, {QStringLiteral("KISI_ID"), ColumnType::Integer}});
    g.addRow({QStringLiteral("ZEKİ"), 42});
    g.addRow({QStringLiteral("ALİ"), 7});
    // rowOfPerson finds the key 7 in column 1 at row 1. A key that is absent, 8, gives -1.
    EXPECT_EQ(rowOfPerson(g, 1, 7), 1);
    EXPECT_EQ(rowOfPerson(g, 1, 8), -1);
}

TEST(ListPrints, DisputeAreasAreSummedWithoutBinaryNoise)
{
    Project p(parcels(2, "UPDATE PARSEL SET YUZOLCUM = CASE ID WHEN 1 THEN 0.1 ELSE 0.2 END;"
                         "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO, KAD_ONCESI) VALUES (1, '1', 'A'), (2, '2', 'A');"));
    // 0.1 + 0.2 must print as 0,3, without the extra digits a plain binary double sum would show.
    EXPECT_EQ(disputeStatisticsLine2(disputeStatistics(p.c)), QStringLiteral("Toplam Davalı Parsel Sayısı:2 Toplam Yüzölçümü:0,3"));
}
