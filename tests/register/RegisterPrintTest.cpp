// Register printing: page selections on both books, the layouts' paper and margins, the print
// settings, a page dump of a large left and right page; and the margin settings window's tabs.
#include "common/IniFile.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "register/MarginSettings.h"
#include "register/RegisterPrint.h"
#include "register/layouts/RegisterLayouts.h"
#include "reports/Layout.h"
#include "reports/OutputSink.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests register printing against a throwaway database that each test builds through the Register
// fixture: the schema, the same page rows in both books' tables, and one parcel's data, owners,
// rights and a pledge. The selection tests compare the rows of pageSelectionSql with
// countSelectedPages. The layout tests build a report from RegisterLayoutOptions and
// RegisterPrintSettings, then inspect its margins, the paper size in the sink dump, or the dumped
// text split at the "== Sayfa 2/" marker. The settings tests read defaults and values from an
// IniFile, and the margin tests write and read the settings window's tabs through the same
// IniFile.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::reg;
using orv::db::Connection;

namespace {

// Two volumes: pages 11, 12, 13, a separator, then 21, 22 and two blank pages. Page 11 and page 13
// have declarations, page 12 a pledge; so the separator carries page 13's declarations.
const char* const kPages = "(1, 11, 1, 1, 99999), (2, 12, 1, 2, 11), (3, 13, 1, 3, 12), (4, 99999, NULL, NULL, 13), "
                           "(5, 21, 2, 4, 99999), (6, 22, 2, 5, 21), (7, 66666, 2, 6, 22), (8, 66666, 2, 7, 66666)";

// Fixture shared by the tests; dir is declared before conn, so the temporary directory exists when
// the connection opens and is removed only after the connection has been destroyed.
struct Register {
    QTemporaryDir dir;
    Connection conn;

    Register()
    {
        test::ensureGuiApplication();
        conn.open(dir.filePath(QStringLiteral("kutuk.tkdb")), Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        // Both book tables get identical rows in the column order (ID, PARSEL_ID, CILT, SAYFA,
        // K_PARSEL_ID), which is why the selection test expects the same IDs for the large and the
        // small kind. From the second row on, K_PARSEL_ID repeats the PARSEL_ID of the row before.
        for (const char* table : {"KUTUK_B", "K_KUTUK"})
            conn.execScript(QStringLiteral("INSERT INTO %1 (ID, PARSEL_ID, CILT, SAYFA, K_PARSEL_ID) VALUES %2;")
                                .arg(QString::fromLatin1(table), QString::fromLatin1(kPages)));
        // Only row 1 of KUTUK_B gets parcel details, and the owners, rights and pledge hang on
        // parcel numbers: 11 has a declaration plus a right and an annotation, 12 a pledge, 13 a
        // declaration, and 21 a right with an empty declaration, which the Declarations case shows
        // is not enough to select page 22.
        conn.execScript(QStringLiteral(
            "INSERT INTO YERLESIM (ID, SEMT, MAH_KOY, MAH) VALUES (1, 'Ereğli', 'Akçaköy', 'Merkez');"
            "UPDATE KUTUK_B SET ADA = 101, PARSEL = 7, PAFTA = 'K21', Ha = '-1-', m = '0250', dm = '50', "
            "  NITELIK = 'Tarla', MEVKII = 'Kocadere', KOY = 'Akçaköy', MAH = 'Merkez', EDN_TRH = '03/06/2024', "
            "  EDINIM = 'KADASTRO', NEVI = 'Kargir ev' WHERE ID = 1;"
            "INSERT INTO MALIK_B (KUTUK_ID, MALIK, ISTILK, ISTPAY, ISTSON, ISTGRUBU) VALUES "
            "(11, 'Ali Yılmaz : Veli Oğlu', NULL, NULL, NULL, 0), (11, 'Ayşe Yılmaz : Ali Kızı', '1', '1/2', '1', 1);"
            "INSERT INTO KUTUK_HAKLAR (ID, PARSEL_ID, HAKLAR, SERH, BEYANLAR) VALUES "
            "(1, 11, NULL, NULL, 'Kargir ev vardır'), (2, 13, NULL, NULL, 'Muhdesat Ali Yılmaza aittir'), "
            "(3, 11, 'Geçit hakkı', 'İpotek şerhi', NULL), (4, 21, 'Su hakkı', NULL, '');"
            "INSERT INTO KUTUK_REHINLER (ID, PARSEL_ID, HARF, KISI_ID, BORC, KAYIT_TRH) VALUES "
            "(1, 12, 'A', 'Veli Kaya', 1000, '07/05/2020');"));
    }

    // Returns the selected IDs in the order the query yields them, since the cases compare whole
    // vectors; "R.ID" is the column list handed to pageSelectionSql and only the first result
    // column is read.
    std::vector<int> ids(RegisterKind kind, PageSelection selection)
    {
        std::vector<int> out;
        conn.forEach(pageSelectionSql(kind, selection, QStringLiteral("R.ID")), {},
                     [&](db::Statement& st) { out.push_back(st.integer(0)); });
        return out;
    }

    // Builds the layout's report and dumps it as text; EXPECT_TRUE is used because googletest's
    // ASSERT macros only work in functions returning void, and the text is returned even when the
    // dump fails.
    QString dump(const layouts::RegisterLayoutOptions& o, const RegisterPrintSettings& s = {})
    {
        auto report = layouts::buildRegisterReport(conn, o, s);
        QString text;
        RecordingMessenger m;
        NullProgress p;
        EXPECT_TRUE(reports::dumpReport(*report, text, m, p));
        return text;
    }
};

struct SelectionCase {
    PageSelection selection;
    std::vector<int> ids;
};

// Traced on the page rows, Declarations follows K_PARSEL_ID: row 2 points at parcel 11 with a
// declaration and row 3 at 12 with a pledge, while row 6 points at 21, whose declaration is empty,
// and the separator row 4 is left to BlankPages.
TEST(PageSelection, SameRowsOnBothBooks)
{
    Register r;
    const SelectionCase cases[] = {
        {PageSelection::All, {1, 2, 3, 4, 5, 6, 7, 8}},
        {PageSelection::Declarations, {2, 3}},   // linked to a declaration or a pledge; no marker
        {PageSelection::BlankPages, {4}},        // the separator carrying page 13's declaration
        {PageSelection::FirstPages, {1, 5}},     // lowest ID of each volume
        {PageSelection::TitlesOnly, {3, 6, 7, 8}}, // a pledge alone does not leave the title pages
        {PageSelection::AllButFirstAndLast, {2, 3, 6, 7, 8}},
    };
    for (const SelectionCase& c : cases)
        for (RegisterKind kind : {RegisterKind::Large, RegisterKind::Small}) {
            // The selection word is streamed into the message so a failure names its case; both
            // kinds are checked against one list.
            EXPECT_EQ(r.ids(kind, c.selection), c.ids) << pageSelectionWord(c.selection).toStdString();
            // The count must agree with the number of rows the SQL returns, for every selection
            // and both kinds.
            EXPECT_EQ(countSelectedPages(r.conn, kind, c.selection), int(c.ids.size()));
        }
}

// Removing parcel 13's declaration leaves the separator row nothing to carry, so BlankPages
// selects no row; only the large book is checked.
TEST(PageSelection, BlankPagesEmptyWhenTheVolumeEndsWithoutDeclarations)
{
    Register r;
    r.conn.execute(QStringLiteral("DELETE FROM KUTUK_HAKLAR WHERE PARSEL_ID = 13"));
    EXPECT_TRUE(r.ids(RegisterKind::Large, PageSelection::BlankPages).empty());
}

// Every known word maps to a selection and back to the same word; an unknown word gives no value,
// and the caption keeps its trailing space.
TEST(PageSelection, WordsAndCaptions)
{
    for (const char* w : {"tumu", "beyanlar", "ilk", "bos", "tapular", "ilk-son-haric"}) {
        const auto s = pageSelectionFromWord(QString::fromLatin1(w));
        ASSERT_TRUE(s.has_value()) << w;
        EXPECT_EQ(pageSelectionWord(*s), QString::fromLatin1(w));
    }
    EXPECT_FALSE(pageSelectionFromWord(QStringLiteral("hepsi")).has_value());
    EXPECT_EQ(pageSelectionCaption(PageSelection::TitlesOnly), QStringLiteral("Sadece Tapular "));
}

// One expectation per book, side, ruled and big combination; width and height are the paper size
// as it appears in the dump text.
struct PaperCase {
    RegisterKind book;
    RegisterSide side;
    bool ruled, big;
    double width, height;
    reports::Margins margins; // left, top, right, bottom
};

TEST(RegisterLayouts, PaperSizesAndMargins)
{
    Register r;
    RegisterPrintSettings s;
    // Worked through the unruled large left case: the settings give left 11, right 12, top 13,
    // bottom 14, and the report must read left 11, top 13, right 12, bottom 14, so the two orders
    // differ. The ruled cases keep fixed margins whatever is set here, and the unruled large right
    // case, not set here, gets 15, 15, 15 and 10.
    s.margins[0] = {11, 12, 13, 14}; // large left: left, right, top, bottom
    s.margins[3] = {21, 22, 23, 24}; // small right
    const PaperCase cases[] = {
        {RegisterKind::Large, RegisterSide::Left, true, false, 350, 500, {10, 15, 0, 10}},
        {RegisterKind::Large, RegisterSide::Right, true, false, 350, 500, {0, 15, 10, 10}},
        {RegisterKind::Small, RegisterSide::Left, true, false, 297, 210, {20, 10, 0, 0}},
        {RegisterKind::Small, RegisterSide::Right, true, false, 297, 210, {0, 10, 20, 0}},
        {RegisterKind::Large, RegisterSide::Left, false, false, 356, 559, {11, 13, 12, 14}},
        {RegisterKind::Large, RegisterSide::Left, false, true, 381, 610, {11, 13, 12, 14}},
        {RegisterKind::Large, RegisterSide::Right, false, false, 356, 559, {15, 15, 15, 10}},
        {RegisterKind::Small, RegisterSide::Right, false, false, 270, 152, {21, 23, 22, 24}},
    };
    for (const PaperCase& c : cases) {
        // FirstPages selects rows 1 and 5, which is why every layout must print exactly two pages.
        layouts::RegisterLayoutOptions o{c.book, c.side, c.ruled, c.big, PageSelection::FirstPages};
        auto report = layouts::buildRegisterReport(r.conn, o, s);
        const QString name = report->name;
        EXPECT_DOUBLE_EQ(report->page.margins.left, c.margins.left) << name.toStdString();
        EXPECT_DOUBLE_EQ(report->page.margins.top, c.margins.top) << name.toStdString();
        EXPECT_DOUBLE_EQ(report->page.margins.right, c.margins.right) << name.toStdString();
        EXPECT_DOUBLE_EQ(report->page.margins.bottom, c.margins.bottom) << name.toStdString();
        reports::RecordingSink sink;
        RecordingMessenger m;
        NullProgress p;
        ASSERT_TRUE(reports::printToSink(*report, sink, m, p)) << name.toStdString();
        ASSERT_EQ(sink.records().size(), 1u);
        EXPECT_EQ(sink.records()[0].pages, 2) << name.toStdString(); // one page per page row
        // QString::arg with a double prints 350 as "350", so the dump must contain for example "
        // 350x500"; the first 80 characters of the dump are shown on failure.
        EXPECT_TRUE(sink.records()[0].dump.contains(QStringLiteral(" %1x%2").arg(c.width).arg(c.height)))
            << name.toStdString() << sink.records()[0].dump.left(80).toStdString();
    }
}

TEST(RegisterLayouts, LargeLeftPageCarriesHeadingsAndData)
{
    Register r;
    RegisterPrintSettings s;
    s.kadastro = QStringLiteral("Kadastro tespiti");
    layouts::RegisterLayoutOptions o;
    o.selection = PageSelection::FirstPages;
    // The text before the first "== Sayfa 2/" marker is page one; section returns the whole dump
    // if the marker is missing.
    const QString page = r.dump(o, s).section(QStringLiteral("== Sayfa 2/"), 0, 0);
    for (const char* t : {"TAPU", "SAHİFE No.", "PAFTA No. ", "ADA  No. ", "PARSEL No.", "Y Ü Z Ö L Ç Ü M Ü",
                          "GAYRİMENKULÜN NİTELİĞİ", "Semti", "Mahallesi", "Köyü", "Mevkii", "Sokağı", "Nev'i :",
                          "Mabaat Sahife No ", "İRTİFAK HAKLARI ve GAYRİMENKUL          MÜKELLEFİYETLERİ",
                          "H: Hak   M: Mükellefiyet", "MÜLKİYET", "Malikin adı, Soyadı ve Baba adı", "Edinme",
                          "Sebebi", "Satış Bedeli", "Kayıt Tarihi", "ŞERHLER", "Türk Medeni Kanunu", "Madde",
                          "1009 - 1010 - 1011",
                          // data
                          "\"101\"", "\"7\"", "K21", "-1-", "0250", "Tarla", "Kocadere", "Akçaköy", "Merkez", "Ereğli",
                          "Kargir ev", "Ali Yılmaz : Veli Oğlu", "Ayşe Yılmaz : Ali Kızı", "Kadastro tespiti",
                          "03/06/2024", "Geçit hakkı", "İpotek şerhi"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t;
    // The acquisition text and date print beside the two owners only.
    EXPECT_EQ(page.count(QStringLiteral("Kadastro tespiti")), 2);
    EXPECT_EQ(page.count(QStringLiteral("03/06/2024")), 2);
}

// Declarations selects rows 2 and 3, and each right page shows what belongs to the parcel of the
// row before: row 2 shows parcel 11's declaration, row 3 parcel 12's pledge.
TEST(RegisterLayouts, LargeRightPageCarriesDeclarationsAndPledgesOfThePageBefore)
{
    Register r;
    layouts::RegisterLayoutOptions o;
    o.side = RegisterSide::Right;
    o.selection = PageSelection::Declarations; // rows 2 (declaration of 11) and 3 (pledge of 12)
    const QString text = r.dump(o);
    const QString first = text.section(QStringLiteral("== Sayfa 2/"), 0, 0);
    // With only a start index, section returns everything after the first marker, that is the
    // second page and beyond.
    const QString second = text.section(QStringLiteral("== Sayfa 2/"), 1);
    for (const char* t : {"B   E   Y   A   N   L   A   R",
                          "G  A  Y  R  İ  M  E  N  K  U  L    R  E  H  İ  N    H  A  K  L  A  R  I",
                          "D Ü Ş Ü N C E L E R", "KÜTÜĞÜ", "Tesis Tarihinde Alacaklıların", "Adı, Soyadı ve Baba adı",
                          "Alacak Miktarı", "Lira", "Kayıt Tarihi", "(Rehin Hakları İçin)", "Kargir ev vardır"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(t))) << t;
    // Parcel 12's pledge must not leak onto the first page, nor parcel 11's declaration onto the
    // second.
    EXPECT_FALSE(first.contains(QStringLiteral("Veli Kaya")));
    // The debt stored as 1000 is expected as "1.000", with a dot between the thousands.
    for (const char* t : {"\"A\"", "Veli Kaya", "1.000", "07/05/2020"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(second.contains(QStringLiteral("Kargir ev vardır")));
}

// Unruled pages print no headings, only data; the yevmiye text and the acquisition appear once
// beside each of the two owners.
TEST(RegisterLayouts, PreprintedPagesPlaceDataOnlyWithBrackets)
{
    Register r;
    RegisterPrintSettings s;
    s.yevmiye = QStringLiteral("Yev. 123");
    layouts::RegisterLayoutOptions o;
    o.ruled = false;
    o.selection = PageSelection::FirstPages;
    const QString page = r.dump(o, s).section(QStringLiteral("== Sayfa 2/"), 0, 0);
    EXPECT_FALSE(page.contains(QStringLiteral("MÜLKİYET")));
    EXPECT_FALSE(page.contains(QStringLiteral("SAHİFE No.")));
    EXPECT_EQ(page.count(QStringLiteral("Yev. 123")), 2);
    EXPECT_EQ(page.count(QStringLiteral("\"KADASTRO\"")), 2); // EDINIM beside each owner line
    EXPECT_TRUE(page.contains(QStringLiteral("1/2")));          // the group share
    EXPECT_GE(page.count(QStringLiteral("\nL ")), 3);            // stroke and two ticks of the group
}

// Each side of the small book has its own headings; the same options object is reused with only
// the side changed.
TEST(RegisterLayouts, SmallSidesUseTheirHeadings)
{
    Register r;
    layouts::RegisterLayoutOptions o;
    o.book = RegisterKind::Small;
    o.selection = PageSelection::FirstPages;
    const QString left = r.dump(o);
    for (const char* t : {"Sahife No.", "Mal Sa. Sic. no.", "Eski Sa.   No   :............", "M. Ka. Madde"})
        EXPECT_TRUE(left.contains(QString::fromUtf8(t))) << t;
    o.side = RegisterSide::Right;
    const QString right = r.dump(o);
    for (const char* t : {"REHİNİN MAHİYETİ", "Faiz  %", "Yev. No.", "DÜŞÜNCELER"})
        EXPECT_TRUE(right.contains(QString::fromUtf8(t))) << t;
}

// An empty ini file yields the defaults; the second file shows that both a comma and a dot serve
// as decimal separator, 70,5 reading as 70.5, and that BALFONTST=fsNormal turns areaBold off.
TEST(RegisterPrintSettings, DefaultsAndCommaOrDot)
{
    IniFile empty;
    const RegisterPrintSettings d = readRegisterPrintSettings(empty);
    EXPECT_DOUBLE_EQ(d.margins[0].top, 15);
    EXPECT_DOUBLE_EQ(d.margins[3].bottom, 10);
    EXPECT_DOUBLE_EQ(d.owner[0].size, 9);
    EXPECT_DOUBLE_EQ(d.owner[1].size, 7);
    EXPECT_EQ(d.owner[0].family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(d.page[0].size, 20);
    EXPECT_DOUBLE_EQ(d.block[1].size, 11);
    EXPECT_EQ(d.declarations[0].family, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(d.rightsLeft, 231);
    EXPECT_DOUBLE_EQ(d.largeNature.top(), 81.756);
    EXPECT_TRUE(d.areaBold);
    IniFile ini;
    ini.parse("[KUTUK]\nBNITELIKTOP=70,5\nKSAYFA_L=3.25\nBALFONTST=fsNormal\nMFONT=Times\n[BTAPU]\nBSOL1=7,5\n");
    const RegisterPrintSettings s = readRegisterPrintSettings(ini);
    EXPECT_DOUBLE_EQ(s.largeNature.top(), 70.5);
    EXPECT_DOUBLE_EQ(s.smallPageRef.left(), 3.25);
    EXPECT_DOUBLE_EQ(s.margins[0].left, 7.5);
    EXPECT_FALSE(s.areaBold);
    EXPECT_EQ(s.owner[1].family, QStringLiteral("Times"));
}

// Missing keys read back as the defaults in the tab's box order; writeSettingTab returns an empty
// string on success, and saving the title-deed tab creates the STAPU section with its four keys in
// the order SSAG, SSOL, SUST, SALT.
TEST(MarginSettings, MissingKeysShowDefaultsAndSavingWritesThem)
{
    IniFile ini;
    EXPECT_EQ(readSettingTab(ini, MarginTab::LargeDeed),
              QStringList({"15", "15", "15", "10", "15", "15", "15", "10"}));
    EXPECT_EQ(readSettingTab(ini, MarginTab::FontSizes), QStringList({"8", "9", "7", "Arial"}));
    const QStringList deed = readSettingTab(ini, MarginTab::TitleDeed);
    EXPECT_EQ(deed, QStringList({"25", "25", "25", "25"}));
    EXPECT_TRUE(writeSettingTab(ini, MarginTab::TitleDeed, deed).isEmpty());
    EXPECT_EQ(ini.toText(), QStringLiteral("[STAPU]\nSSAG=25\nSSOL=25\nSUST=25\nSALT=25\n"));
}

// Each tab writes only its own keys; unknown keys and their order stay; font names unquoted.
TEST(MarginSettings, RoundTripPerTab)
{
    // The start text has a comment line, a key no tab knows, a quoted font name and BUST1, whose
    // value the failed large-deed write at the end must leave alone.
    const QByteArray start = "; ayarlar\n[KUTUK]\nBILINMEYEN=x\nMFONT=\"Courier New\"\n[BTAPU]\nYEVMIYE=Y-5\nBUST1=4\n";
    for (MarginTab tab : {MarginTab::LargeDeed, MarginTab::SmallDeed, MarginTab::TitleDeed, MarginTab::FontSizes}) {
        IniFile ini;
        ini.parse(start);
        const std::vector<SettingBox> boxes = settingBoxes(tab);
        QStringList values;
        // Number boxes get 30, 31 and so on by position and font boxes a name with a space, so a
        // read that mixed up boxes or kept quotes would not match.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            values << (boxes[i].font ? QStringLiteral("DejaVu Sans") : QString::number(30 + int(i)));
        ASSERT_TRUE(writeSettingTab(ini, tab, values).isEmpty());
        EXPECT_EQ(readSettingTab(ini, tab), values) << marginTabTitle(tab).toStdString();
        EXPECT_TRUE(ini.toText().startsWith(QStringLiteral("; ayarlar\n[KUTUK]\nBILINMEYEN=x\n")));
        EXPECT_EQ(ini.value(QStringLiteral("BTAPU"), QStringLiteral("YEVMIYE")), QStringLiteral("Y-5"));
        // Keys of the other deed tabs must not appear after this tab's write; BUST1 is skipped
        // because it was already in the start text, and the font tab is not in this list.
        for (MarginTab other : {MarginTab::LargeDeed, MarginTab::SmallDeed, MarginTab::TitleDeed})
            if (other != tab)
                for (const SettingBox& b : settingBoxes(other))
                    if (b.key != QLatin1String("BUST1")) {
                        EXPECT_FALSE(ini.contains(b.section, b.key)) << b.key.toStdString();
                    }
    }
    IniFile ini;
    ini.parse(start);
    // The quoted name in the file reads back without its quotes.
    EXPECT_EQ(readSettingTab(ini, MarginTab::FontSizes).last(), QStringLiteral("Courier New"));
    // The third box holds "x", so the write returns that box's caption, and BUST1 keeps its old
    // value 4.
    EXPECT_EQ(writeSettingTab(ini, MarginTab::LargeDeed, {"1", "2", "x", "4", "5", "6", "7", "8"}),
              QStringLiteral("Üst"));
    EXPECT_EQ(ini.value(QStringLiteral("BTAPU"), QStringLiteral("BUST1")), QStringLiteral("4"));
}

// Only item 2 is ticked, so only its four keys are written, large size and font then small size
// and font; KADA receives the small size 7.
TEST(MarginSettings, FontSizes2WritesOnlyTickedItems)
{
    IniFile ini;
    writeFontSizes2(ini, {2}, 9, QStringLiteral("Arial"), 7, QStringLiteral("Arial"));
    EXPECT_EQ(ini.keys(QStringLiteral("KUTUK")), QStringList({"BADA", "BAFONT", "KADA", "KAFONT"}));
    EXPECT_EQ(ini.value(QStringLiteral("KUTUK"), QStringLiteral("KADA")), QStringLiteral("7"));
    // Eight font items exist, and item 5's large-font key is BNITELIKFONT.
    ASSERT_EQ(fontItems().size(), 8u);
    EXPECT_EQ(fontItems()[5].largeFont, QStringLiteral("BNITELIKFONT"));
}

} // namespace
