// Title deeds through the page dump: which parcels each kind prints (3 and 4 owners), the front
// and back of a parcel with 5 owners, one whole deed per owner row collated per parcel, the
// acquisition word and the margins from the settings, the register deeds numbered by owner once,
// the owner deeds narrowed by block/parcel; the survey folder with a disputed parcel, the card
// index keeping namesakes apart.
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "deeds/SurveyFolder.h"
#include "deeds/TitleDeeds.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportTestSupport.h"
#include "support/ProgramReports.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Deeds : ::testing::Test {
    test::TempHome home;
    db::Connection c;
    NullProgress progress;
    RecordingMessenger messenger;

    void SetUp() override
    {
        test::ensureGuiApplication();
        const QString path = home.file(QStringLiteral("senet.tkdb"));
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // Parcel 1: 3 owners; 2: 4 owners; 3: 5 owners; 4: disputed, 1 owner. Persons 1 and 3 are
        // namesakes (same name, surname and father's name).
        c.execScript(QStringLiteral(
            "DELETE FROM YERLESIM; INSERT INTO YERLESIM (IL, ILCE, MAH, MAH_KOY) VALUES ('Konya', 'Ereğli', 'Merkez', 'Karkın');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (1, 'Ali', 'Kaya', 'Veli', 'ERKEK'),"
            " (2, 'Ayşe', 'Kaya', 'Veli', 'KADIN'), (3, 'Ali', 'Kaya', 'Veli', 'ERKEK'), (4, 'Can', 'Er', 'Ak', 'ERKEK'),"
            " (5, 'Deniz', 'Su', 'Ak', 'KADIN'), (20, 'Kemal', 'Müdür', NULL, 'ERKEK');"
            "DELETE FROM KAD_SBT; INSERT INTO KAD_SBT (KAD_MUDURU, KAD_MUD) VALUES (20, 'Ereğli');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, Ha, m, dm, CILT, SAYFA, TESCIL_TRH) VALUES"
            " (1, 101, 1, 'G1', '-1-', '2000', '00', 1, 1, '2024-05-06'), (2, 101, 2, 'G1', '-', '500', '00', 1, 2, NULL),"
            " (3, 102, 1, 'G2', '-', '700', '00', 1, 3, NULL), (4, 102, 2, 'G2', '-', '800', '00', 1, 4, NULL);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (1, 2, 1), (1, 3, 1),"
            " (2, 1, 1), (2, 2, 1), (2, 3, 1), (2, 4, 1),"
            " (3, 1, 1), (3, 2, 1), (3, 3, 1), (3, 4, 1), (3, 5, 1), (4, 5, 1);"
            "INSERT INTO DAVA (PARSEL_ID, KAD_ONCESI) VALUES (4, 'Asliye');"));
    }

    QString dump(const QString& name, QMap<QString, QString> options = {}, reports::Document* doc = nullptr)
    {
        const reports::ReportRegistry::Entry* e = test::sharedProgramReports().find(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        if (!e)
            return {};
        reports::ReportEnv env{c, nullptr, options};
        auto report = e->build(env);
        reports::Document d = test::generateOrFail(*report);
        if (doc)
            *doc = d;
        return reports::dumpDocument(d);
    }
};

TEST_F(Deeds, OwnerCountThresholdsPickTheParcels)
{
    const QString few = dump(QStringLiteral("RPTAPU1"));
    EXPECT_TRUE(few.contains(QStringLiteral("\"G1\"")));
    reports::Document doc;
    dump(QStringLiteral("RPTAPU1"), {}, &doc);
    EXPECT_EQ(doc.pageCount(), 3); // parcel 1 (3 owners): one deed per owner
    EXPECT_EQ(doc.copies, 1);
    dump(QStringLiteral("RPTAPU"), {}, &doc);
    EXPECT_EQ(doc.pageCount(), 2 * (4 + 5)); // front and back, per owner of parcels 2 and 3
    EXPECT_EQ(doc.duplex, reports::Duplex::ShortEdge);
    dump(QStringLiteral("RPTAPU"), {{QStringLiteral("DUPLEX"), QStringLiteral("vertical")}}, &doc);
    EXPECT_EQ(doc.duplex, reports::Duplex::LongEdge);
}

TEST_F(Deeds, FiveOwnersPrintThreeInFrontAndTheRestOnTheBack)
{
    reports::Document doc;
    dump(QStringLiteral("RPTAPU"), {{QStringLiteral("BLOCKS"), QStringLiteral("102")}}, &doc);
    ASSERT_EQ(doc.pageCount(), 10); // 5 copies of front and back, collated
    const QString front = reports::dumpPage(doc.pages[0], 1, 10);
    const QString back = reports::dumpPage(doc.pages[1], 2, 10);
    EXPECT_TRUE(front.contains(QStringLiteral("(Devamı Arka Sayfadadır.)")));
    EXPECT_TRUE(front.contains(QStringLiteral("Ayşe Kaya")));
    EXPECT_FALSE(front.contains(QStringLiteral("Can Er")));
    EXPECT_TRUE(back.contains(QStringLiteral("Can Er")));
    EXPECT_TRUE(back.contains(QStringLiteral("Deniz Su")));
    EXPECT_TRUE(back.contains(QString(70, QLatin1Char('-'))));
    EXPECT_TRUE(back.contains(QStringLiteral("KADASTRO MÜDÜRÜ")));
    EXPECT_TRUE(back.contains(QStringLiteral("Kemal Müdür")));
    // The next copy starts with the front again.
    EXPECT_TRUE(reports::dumpPage(doc.pages[2], 3, 10).contains(QStringLiteral("(Devamı Arka Sayfadadır.)")));
}

TEST_F(Deeds, AcquisitionWordAndMarginsComeFromTheSettings)
{
    EXPECT_FALSE(dump(QStringLiteral("RPTAPU1")).contains(QStringLiteral("KADASTRO\"")));
    {
        QFile ini(home.file(QStringLiteral("orvanta.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[KUTUK]\nKADASTRO=KADASTRO\n[STAPU]\nSSOL=30\nSUST=20\n");
    }
    const QString text = dump(QStringLiteral("RPTAPU1"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"KADASTRO\"")));
    // IL at left 24.9 and top 5.3 of the printable area: 30 + 24.9 and 20 + 5.3 on the paper.
    EXPECT_TRUE(text.contains(QStringLiteral("T 55,25"))) << text.left(600).toStdString();
}

TEST_F(Deeds, OwnerDeedsAndTheirFilter)
{
    reports::Document doc;
    dump(QStringLiteral("RPTAPUTEK"), {}, &doc);
    EXPECT_EQ(doc.pageCount(), 12); // every owner row of the undisputed parcels
    dump(QStringLiteral("RPTAPUTEK"), {{QStringLiteral("ADA"), QStringLiteral("101")}, {QStringLiteral("PARSEL"), QStringLiteral("2")}},
         &doc);
    EXPECT_EQ(doc.pageCount(), 4);
    c.execute(QStringLiteral("UPDATE MALIK SET PAY = 2 WHERE ID = 1"));
    dump(QStringLiteral("TapuMaho"), {}, &doc);
    EXPECT_EQ(doc.pageCount(), 1); // only the owner row whose share is not "TAM"
    // Not whole numbers: refused, nothing printed.
    const reports::ReportRegistry::Entry* e = test::sharedProgramReports().find(QStringLiteral("RPTAPUTEK"));
    reports::ReportEnv env{c, nullptr, {{QStringLiteral("ADA"), QStringLiteral("10/1")}, {QStringLiteral("PARSEL"), QStringLiteral("2")}}};
    EXPECT_THROW(e->build(env), std::exception);
    EXPECT_FALSE(deeds::parseBlockParcel(QStringLiteral("101"), QStringLiteral("2'")).has_value());
}

TEST_F(Deeds, RegisterPagesAreNumberedByOwnerOnce)
{
    c.execScript(QStringLiteral(
        "INSERT INTO KUTUK_B (PARSEL_ID, CILT, SAYFA, ADA, PARSEL) VALUES (10, 1, 1, 101, 1), (11, 1, 2, 101, 2),"
        " (88888, 1, 3, 102, 2);"
        "INSERT INTO MALIK_B (KUTUK_ID, MALIK) VALUES (10, 'Zeki Ay'), (11, 'Ahmet Öz'), (11, 'Zehra Ok'),"
        " (88888, 'Davalı');"));
    EXPECT_EQ(deeds::numberPagesByOwner(c), 3);
    QStringList order;
    c.forEach(QStringLiteral("SELECT PARSEL_ID, KISI_ID FROM KUTUK_B WHERE KISI_ID IS NOT NULL ORDER BY KISI_ID"), {},
              [&](db::Statement& s) { order << s.value(0).toString() + QLatin1Char('=') + s.value(1).toString(); });
    EXPECT_EQ(order, (QStringList{"11=1", "88888=2", "10=3"})); // by first owner line
    c.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = 'Aaa' WHERE KUTUK_ID = 10"));
    EXPECT_EQ(deeds::numberPagesByOwner(c), 0); // kept
    reports::Document doc;
    const QString text = dump(QStringLiteral("OzerTM"), {}, &doc);
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Davalı")));
    EXPECT_LT(text.indexOf(QStringLiteral("Ahmet Öz")), text.indexOf(QStringLiteral("\"Aaa\"")));
}

TEST_F(Deeds, SurveyFolderKeepsTheDisputedParcelWithoutNatureAndArea)
{
    const grid::GridTable g = deeds::surveyFolderGrid(c, {102});
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.value(0, 4).toString(), QStringLiteral("-"));
    EXPECT_TRUE(g.value(1, 5).isNull()); // disputed: no area
    reports::Document doc;
    const QString one = dump(QStringLiteral("RPFEN"), {{QStringLiteral("BLOCKS"), QStringLiteral("101,102")}}, &doc);
    EXPECT_EQ(doc.pageCount(), 2); // a page per block
    EXPECT_TRUE(one.contains(QStringLiteral("Kasabası")));
    dump(QStringLiteral("RPFEN2"), {}, &doc);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_GT(doc.pages[0].widthMm, doc.pages[0].heightMm); // the sideways page
    EXPECT_TRUE(doc.pages[0].turned);                         // on upright A4
    EXPECT_EQ(reports::paperSizeMm(doc.pages[0]), QSizeF(210, 297));
}

TEST_F(Deeds, CardIndexKeepsNamesakesApart)
{
    QStringList people;
    c.forEach(deeds::cardIndexSql(), {}, [&](db::Statement& s) { people << s.value(0).toString(); });
    // Persons 1 and 3 share every name: all of 1's rows come before 3's.
    const int last1 = people.lastIndexOf(QStringLiteral("1"));
    const int first3 = people.indexOf(QStringLiteral("3"));
    EXPECT_LT(last1, first3);
    EXPECT_FALSE(people.contains(QStringLiteral("5")) && people.count(QStringLiteral("5")) > 1); // disputed row left out
    reports::Document doc;
    const QString text = dump(QStringLiteral("RPKARTEKS"), {}, &doc);
    EXPECT_TRUE(text.contains(QStringLiteral("(MAL SAHİPLERİ ÇIKTISI)")));
    EXPECT_EQ(doc.pageCount(), 5); // a page per person
}

} // namespace
