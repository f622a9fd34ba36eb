/*
 * Checks the output side of a posting: refreshing owner addresses in ASKI or ASKI_ORMAN, and the
 * page dumps of the list and notice layouts from the shared program report registry. The Output
 * fixture adds the place, court and cadastre office rows the layouts print, plus a home folder for
 * the settings file. pages() turns a layout into one text per page. Cells are matched as whole
 * quoted strings so that a word inside a longer cell does not count.
 */
#include "support/ProgramReports.h"
#include "posting/PostingAddresses.h"
#include "posting/PostingBuilder.h"
#include "posting/layouts/PostingLayouts.h"

#include "PostingFixture.h"
#include "common/IniFile.h"
#include "db/Dataset.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::posting;

namespace {

// Adds a temporary home folder and the header data: place names, office dates and the office's
// manager, member and control engineer as KISI IDs 1-3, and KISI 7 as technician.
struct Output : test::PostingProject {
    test::TempHome home;

    Output()
    {
        test::ensureGuiApplication();
        conn.execScript(QStringLiteral(
            "INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) VALUES ('KONYA', 'KARKIN', 'KAVAKLI');"
            "INSERT INTO KAD_SBT (KAD_MUD, KAD_MAH_ADI, ASKI_TRH, ASKI_TASDIK_TRH, KAD_MUDURU, KAD_UYESI, KONTROL_MUH)"
            " VALUES ('KARKIN', 'Karkın Kadastro Mahkemesi', '2024-06-03', '2024-05-31', 1, 2, 3);"
            "INSERT INTO KAD_TEK (KISI_ID) VALUES (7);"));
    }

    // The page dump of a layout, one entry per page.
    QStringList pages(const QString& layout, QMap<QString, QString> options = {})
    {
        // Options such as TABLE reach the layout through the report environment.
        reports::ReportEnv env{conn, nullptr, options};
        const reports::ReportRegistry::Entry* entry = test::sharedProgramReports().find(layout);
        EXPECT_NE(entry, nullptr) << layout.toStdString();
        if (!entry)
            return {};
        std::unique_ptr<reports::Report> report = entry->build(env);
        RecordingMessenger m;
        NullProgress quiet;
        QString text;
        EXPECT_TRUE(reports::dumpReport(*report, text, m, quiet)) << m.texts().join('\n').toStdString();
        // The dump heads each page with "== Sayfa "; splitting on it leaves one entry per page,
        // beginning with its number and size.
        return text.split(QStringLiteral("== Sayfa "), Qt::SkipEmptyParts);
    }
    // The dump quotes each text cell, so matching with the quotes finds whole cells only.
    static bool has(const QString& page, const QString& text) { return page.contains(QLatin1Char('"') + text + QLatin1Char('"')); }
    static int countOf(const QString& page, const QString& text) { return page.count(QLatin1Char('"') + text + QLatin1Char('"')); }
};

} // namespace

// refreshPostingAddresses rewrites ADRES from KISI on lines with a person and adds " - " and the
// identity number when tc is set. Ayşe has no number, so her text ends in the dash. Lines without
// KISI_ID keep whatever they hold.
TEST(PostingAddresses, RefreshOnBothTargetsLeavesLinesWithoutPersonAlone)
{
    test::PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    builder.build(PostingMode::Ordinary);
    builder.build(PostingMode::Forest);
    p.conn.execute(QStringLiteral("UPDATE ASKI SET ADRES = 'Elle düzeltildi' WHERE PARSEL_ID = 1"));
    p.conn.execute(QStringLiteral("UPDATE ASKI_ORMAN SET ADRES = 'Eski' WHERE KISI_ID = 1"));
    const auto address = [&](const QString& table, int kisi) {
        return p.conn.scalar(QStringLiteral("SELECT ADRES FROM %1 WHERE KISI_ID = ? ORDER BY ID LIMIT 1").arg(table), {kisi})
            .toString();
    };

    struct Case {
        QString table;
        bool tc;
        QString ali;  // with an identity number
        QString ayse; // without one
    };
    const std::vector<Case> cases = {
        {QStringLiteral("ASKI"), true, QStringLiteral("Merkez Mah. - 11111111110"), QStringLiteral("Merkez Mah. - ")},
        {QStringLiteral("ASKI"), false, QStringLiteral("Merkez Mah."), QStringLiteral("Merkez Mah.")},
        {QStringLiteral("ASKI_ORMAN"), true, QStringLiteral("Merkez Mah. - 11111111110"), QStringLiteral("Merkez Mah. - ")},
        {QStringLiteral("ASKI_ORMAN"), false, QStringLiteral("Merkez Mah."), QStringLiteral("Merkez Mah.")},
    };
    for (const Case& c : cases) {
        // The other table's addresses, taken first to show that the call writes only c.table.
        const QStringList other = p.rows(c.table == QLatin1String("ASKI") ? QStringLiteral("ASKI_ORMAN") : QStringLiteral("ASKI"),
                                         QStringLiteral("ADRES"));
        // Both tables hold lines with persons, so each call must report a positive number.
        EXPECT_GT(refreshPostingAddresses(p.conn, c.table, c.tc), 0);
        EXPECT_EQ(address(c.table, 1), c.ali) << c.table.toStdString();
        EXPECT_EQ(address(c.table, 2), c.ayse) << c.table.toStdString();
        // Only the target table is written.
        EXPECT_EQ(p.rows(c.table == QLatin1String("ASKI") ? QStringLiteral("ASKI_ORMAN") : QStringLiteral("ASKI"),
                         QStringLiteral("ADRES")),
                  other);
    }
    // Treasury lines keep their (corrected) address; the untouched ones stay empty.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("ADRES"), QStringLiteral("WHERE PARSEL_ID IN (1, 5)")),
              (QStringList{QStringLiteral("Elle düzeltildi"), QString()}));
}

// Ordinary list on one 420x297 page. The header comes from YERLESIM and KAD_SBT and dates print as
// dd/MM/yyyy. The fee 12.5 prints as 12,50, the manager KISI 1 as Ali Kaya, and the disputed
// owners as DAVALI with their surname.
TEST(PostingOutput, PostingListPageOfASmallPosting)
{
    Output o;
    PostingBuilder(o.conn, o.state, o.messenger, o.progress).build(PostingMode::Ordinary);
    const QStringList p = o.pages(QStringLiteral("ASKI_DAR"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("1/1 420x297")));
    for (const QString& want :
         {QStringLiteral("TKGM"), QStringLiteral("ASKI İLAN CETVELİ"), QStringLiteral("KONYA"), QStringLiteral("KARKIN"),
          QStringLiteral("KAVAKLI"), QStringLiteral("KARKIN  Kadastro Müdürlüğü"), QStringLiteral("1 / 1"),
          QStringLiteral("Baba Adı"), QStringLiteral("MALİYE HAZİNESİ"), QStringLiteral("Ali Kaya"), QStringLiteral("Veli"),
          QStringLiteral("12,50"), QStringLiteral("3125"), QStringLiteral("Muaf"), QStringLiteral("DAVALI Kaya"),
          QStringLiteral("-2-"), QStringLiteral("Kadastro Müdürü"), QStringLiteral("Ali Kaya"), QStringLiteral("Kontrol Müh. / Fen Kontrol Me.")})
        EXPECT_TRUE(Output::has(p[0], want)) << want.toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("03/06/2024")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("(Karkın"))); // the note wraps inside the court's name
    EXPECT_TRUE(p[0].contains(QStringLiteral("31/05/2024")));
    // The ordinary posting prints no bracket, and no technician.
    EXPECT_FALSE(p[0].contains(QStringLiteral("V.İŞT")));
    EXPECT_FALSE(Output::has(p[0], QStringLiteral("Kad. Tek.")));
}

// Forest notice read from ASKI_ORMAN through the TABLE option. Names carry the father's name in
// one column, the technician is signed, and the area 90000 prints as 90.000,00.
TEST(PostingOutput, InformationNoticeAndForestBrackets)
{
    Output o;
    PostingBuilder builder(o.conn, o.state, o.messenger, o.progress);
    builder.build(PostingMode::Forest);
    const QStringList notice = o.pages(QStringLiteral("ASKIB_DAR"), {{QStringLiteral("TABLE"), QStringLiteral("ASKI_ORMAN")}});
    ASSERT_EQ(notice.size(), 1);
    for (const QString& want : {QStringLiteral("ASKI BİLGİLENDİRME CETVELİ"), QStringLiteral("Adı, Soyadı, Baba Adı"),
                                QStringLiteral("Kad. Tek."), QStringLiteral("Emine Çelik"), QStringLiteral("90.000,00"),
                                QStringLiteral("Ali Kaya, Veli")})
        EXPECT_TRUE(Output::has(notice[0], want)) << want.toStdString();
    EXPECT_FALSE(Output::has(notice[0], QStringLiteral("Baba Adı")));
    // Two groups: the letters twice, the group shares printed, the members' own share never.
    EXPECT_EQ(notice[0].count(QStringLiteral("V.İŞT")), 2);
    EXPECT_TRUE(Output::has(notice[0], QStringLiteral("1/3")));
    EXPECT_FALSE(Output::has(notice[0], QStringLiteral("İŞTİRAK")));
}

// A NOT4 key under ASKI in the settings file replaces the fourth list note that held the 3402
// text. Its {ASKI_TRH} and {KAD_MAH_ADI} are filled from KAD_SBT, and the next show picks it up.
TEST(PostingOutput, NotesFromTheSettingsFileReadAtEveryShow)
{
    Output o;
    PostingBuilder(o.conn, o.state, o.messenger, o.progress).build(PostingMode::Ordinary);
    EXPECT_TRUE(o.pages(QStringLiteral("ASKI_DAR")).value(0).contains(QStringLiteral("3402 sayılı")));
    IniFile ini(settingsFilePath());
    ini.setValue(QStringLiteral("ASKI"), QStringLiteral("NOT4"), QStringLiteral("Özel not {ASKI_TRH} / {KAD_MAH_ADI}."));
    ASSERT_TRUE(ini.save());
    const QString page = o.pages(QStringLiteral("ASKI_DAR")).value(0);
    EXPECT_FALSE(page.contains(QStringLiteral("3402 sayılı")));
    EXPECT_TRUE(page.contains(QStringLiteral("4- Özel not 03/06/2024 / Karkın Kadastro Mahkemesi.")));
    // A notice note key does not touch the list.
    const QStringList notes = layouts::postingNotes(true, QStringLiteral("M"), QStringLiteral("D"), ini);
    EXPECT_TRUE(notes.value(0).startsWith(QStringLiteral("1- Bu cetvel yalnızca bilgilendirme")));
}

// Sorting a grid dataset over ASKI by name, descending, must leave the printed pages identical.
TEST(PostingOutput, GridSortNeverChangesPrintOrder)
{
    Output o;
    PostingBuilder(o.conn, o.state, o.messenger, o.progress).build(PostingMode::Ordinary);
    const QStringList before = o.pages(QStringLiteral("ASKI_DAR"));
    db::Dataset grid(o.conn, QStringLiteral("ASKI"));
    grid.setTableName(QStringLiteral("ASKI"));
    grid.open();
    grid.setIndexFieldNames(QStringLiteral("AD DESC"));
    grid.first();
    EXPECT_EQ(o.pages(QStringLiteral("ASKI_DAR")), before);
}

// An .fr3 layout file placed in the home folder does not replace the built-in layout; the pages
// stay identical.
TEST(PostingOutput, ALayoutFileInTheProgramFolderIsIgnored)
{
    Output o;
    PostingBuilder(o.conn, o.state, o.messenger, o.progress).build(PostingMode::Ordinary);
    const QStringList before = o.pages(QStringLiteral("ASKI_DAR"));
    QFile f(o.home.file(QStringLiteral("ASKI_DAR.fr3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TfrxReport/>");
    f.close();
    EXPECT_EQ(o.pages(QStringLiteral("ASKI_DAR")), before);
}
