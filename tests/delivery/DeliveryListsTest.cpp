// The hand-over table TESLIM (numeric parcel order, disputes of both kinds, empty court names,
// a dispute row without a parcel), its counts, rolling back on cancel, the covering text's
// placeholders, and the three prints through the page dump.
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "delivery/DeliveryLists.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportTestSupport.h"
#include "support/ProgramReports.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Each test opens its own writable copy of the template database with the parcels and disputes set
// up below.
struct Delivery : ::testing::Test {
    test::TempHome home;
    db::Connection c;
    NullProgress progress;

    void SetUp() override
    {
        test::ensureGuiApplication();
        const QString path = home.file(QStringLiteral("teslim.tkdb"));
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // Block 101: 1, 4 and 12 final (numeric order), 2 disputed before the cadastre, 10 both
        // ways, 3 with a dispute row whose court names are empty; block 102: all disputed.
        c.execScript(QStringLiteral(
            "DELETE FROM YERLESIM; INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) VALUES ('Konya', 'Ereğli', 'Karkın');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (20, 'Kemal', 'Müdür'), (21, 'Sevgi', 'Üye');"
            "DELETE FROM KAD_SBT; INSERT INTO KAD_SBT (KAD_MUDURU, KAD_UYESI) VALUES (20, 21);"
            "INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1), (2, 101, 2), (3, 101, 3), (4, 101, 4), "
            "(5, 101, 10), (6, 101, 12), (7, 102, 1);"
            "INSERT INTO DAVA (PARSEL_ID, KAD_ONCESI, ILAN_SONRASI) VALUES (2, 'Asliye Hukuk', NULL), "
            "(5, 'Kadastro Mahkemesi', 'Kadastro Mahkemesi'), (3, '', '  '), (7, NULL, 'Kadastro Mahkemesi'), "
            "(NULL, 'Yetim dava', NULL);"));
    }

    // Reads TESLIM ordered by block as four strings per row: block, final parcels, disputed before
    // the cadastre, and disputed during posting. A NULL column reads back as an empty string.
    QList<QStringList> teslim()
    {
        QList<QStringList> out;
        c.forEach(QStringLiteral("SELECT ADA, PRSTUM, PRSKAD, PRSILAN FROM TESLIM ORDER BY ADA"), {}, [&](db::Statement& s) {
            out << QStringList{s.value(0).toString(), s.value(1).toString(), s.value(2).toString(), s.value(3).toString()};
        });
        return out;
    }

    // Builds the named report from the shared registry and renders it to text with a local
    // messenger. An unknown name fails the test and returns an empty string.
    QString dump(const QString& name, QMap<QString, QString> options = {})
    {
        const reports::ReportRegistry::Entry* e = test::sharedProgramReports().find(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        if (!e)
            return {};
        reports::ReportEnv env{c, nullptr, options};
        auto report = e->build(env);
        QString text;
        RecordingMessenger m;
        EXPECT_TRUE(reports::dumpReport(*report, text, m, progress));
        return text;
    }
};

TEST_F(Delivery, TableListsEachKindInNumericOrder)
{
    const auto counts = delivery::buildDeliveryTable(c, progress);
    ASSERT_TRUE(counts.has_value());
    // Block 101's final list is "1, 4, 12", not the text order "1, 12, 4". Parcel 10 appears in
    // both dispute lists. Parcel 3 appears nowhere, and the dispute row with no parcel adds no
    // block. Block 102 has only parcel 1, under posting.
    EXPECT_EQ(teslim(), (QList<QStringList>{{"101", "1, 4, 12", "2, 10", "10"}, {"102", "", "", "1"}}));
    // The parcel with empty court names is neither final nor disputed.
    EXPECT_EQ(counts->final, 3);
    EXPECT_EQ(counts->beforeCadastre, 2);
    EXPECT_EQ(counts->duringPosting, 2);
    // countDeliveries reads the same three counts back from the built table without rebuilding it.
    const delivery::DeliveryCounts again = delivery::countDeliveries(c);
    EXPECT_EQ(again.final, 3);
    EXPECT_EQ(again.beforeCadastre, 2);
    EXPECT_EQ(again.duringPosting, 2);
}

TEST_F(Delivery, RunReplacesTheTableAndCancelLeavesItAsItWas)
{
    // A row with a block that has no parcels shows whether a build replaced the table or kept it.
    c.execute(QStringLiteral("INSERT INTO TESLIM (ADA, PRSTUM) VALUES (999, 'eski')"));
    NullProgress cancelled;
    // Cancel is requested before the call, so the build stops, returns no counts and leaves the
    // old row untouched.
    cancelled.requestCancel();
    EXPECT_FALSE(delivery::buildDeliveryTable(c, cancelled).has_value());
    EXPECT_EQ(teslim(), (QList<QStringList>{{"999", "eski", "", ""}}));
    // A full build drops the old row and writes one row per block, 101 and 102.
    ASSERT_TRUE(delivery::buildDeliveryTable(c, progress).has_value());
    EXPECT_EQ(teslim().size(), 2);
}

TEST_F(Delivery, CoverTextReplacesFirstOccurrenceWithoutCase)
{
    delivery::CoverValues v;
    // The counts are final, before cadastre and during posting, in that order, as the first case
    // reads them back as $Kesin 7, $Kad 2 and $Ilan 3.
    v.counts = {7, 2, 3};
    v.ilce = QStringLiteral("Ereğli");
    v.koy = QStringLiteral("Karkın");
    v.kaduye = QStringLiteral("Sevgi Üye");
    v.kadmud = QStringLiteral("Kemal Müdür");
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"$Kesin adet, $Kad adet, $Ilan adet", "7 adet, 2 adet, 3 adet"},
        {"$KESIN ve $kesin", "7 ve $kesin"},                 // first occurrence only
        {"$Kaduye / $KadMud", "Sevgi Üye / Kemal Müdür"},    // never taken for "$Kad"
        {"$Ilce İlçesi $Koy Köyü", "Ereğli İlçesi Karkın Köyü"},
        {"placeholder removed: adet", "placeholder removed: adet"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(delivery::fillCoverText(QString::fromUtf8(k.text), v), QString::fromUtf8(k.expected)) << k.text;
    // After filling, the stored cover text keeps no '$', so every placeholder in it is one that
    // fillCoverText replaces.
    const QString stored = delivery::fillCoverText(delivery::storedCoverHtml(), v);
    EXPECT_FALSE(stored.contains(QLatin1Char('$')));
    EXPECT_TRUE(stored.contains(QStringLiteral("Kemal Müdür")));
}

TEST_F(Delivery, HandOverListPrintsBlocksAndCoveringText)
{
    // RPTESLIM prints from TESLIM, so the table must be built before the report.
    ASSERT_TRUE(delivery::buildDeliveryTable(c, progress).has_value());
    const QString text = dump(QStringLiteral("RPTESLIM"));
    for (const char* s : {"DEVİR TESLİM LİSTESİ", "KESİNLEŞEN PARSEL TUTANAKLARI", "KADASTRODAN ÖNCE",
                          "ASKI İLANINDA", "1, 4, 12", "2, 10", "Karkın", "TESLİM EDENLER",
                          "Kemal Müdür", "3 adet kesinleşen"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // The text the user edited is printed instead.
    const QString edited = dump(QStringLiteral("RPTESLIM"), {{QStringLiteral("COVER"), QStringLiteral("<p>Düzeltilmiş altyazı</p>")}});
    EXPECT_TRUE(edited.contains(QStringLiteral("Düzeltilmiş altyazı")));
    // The given COVER text replaces the stored one, so the stored signature block's heading is
    // gone.
    EXPECT_FALSE(edited.contains(QStringLiteral("TESLİM EDENLER")));
}

TEST_F(Delivery, RegistersNumberRowsAcrossPages)
{
    // Person 1 owns parcel 1 and parcel 1 gets EDINIM 2, so the user register has one named owner
    // to print.
    c.execScript(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Ali', 'Yılmaz');"
                                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1);"
                                "UPDATE PARSEL SET EDINIM = 2 WHERE ID = 1;"));
    // Sixty more parcels in block 103 give 7 + 60 = 67 rows, enough to run over more than one
    // page.
    for (int i = 0; i < 60; ++i)
        c.execute(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL) VALUES (103, ?)"), {i + 1});
    const QString users = dump(QStringLiteral("RPBORDRO"));
    EXPECT_TRUE(users.contains(QStringLiteral("KULLANICI ADI SOYADI")));
    EXPECT_TRUE(users.contains(QStringLiteral("\"Ali Yılmaz\"")));
    EXPECT_TRUE(users.contains(QStringLiteral("\"VRS.\"")));
    // Row numbers continue from one page to the next, so the last row prints as 67 rather than
    // restarting.
    EXPECT_TRUE(users.contains(QStringLiteral("\"67\""))); // 7 + 60 rows, numbered on
    EXPECT_TRUE(users.contains(QStringLiteral("Teslim Alan")));
    const QString treasury = dump(QStringLiteral("RPBORDRO2"));
    EXPECT_TRUE(treasury.contains(QStringLiteral("MALİKİN ADI SOYADI")));
    // The treasury register prints "MALİYE HAZİNESİ" once for each of the 67 parcel rows and never
    // the named owner.
    EXPECT_EQ(treasury.count(QStringLiteral("\"MALİYE HAZİNESİ\"")), 67);
    EXPECT_FALSE(treasury.contains(QStringLiteral("Ali Yılmaz")));
}

// Parcel 1 has no dispute and parcel 2 is disputed before the cadastre, so the delivery command
// reports one final parcel. The message may arrive on stdout or stderr.
TEST(DeliveryCli, BuildsTheTableAndPrintsCounts)
{
    test::TempHome home;
    const QString path = home.file(QStringLiteral("cli.tkdb"));
    ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    {
        db::Connection c(path);
        c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 5, 1), (2, 5, 2);"
                                    "INSERT INTO DAVA (PARSEL_ID, KAD_ONCESI) VALUES (2, 'Asliye');"));
    }
    const test::CliResult r = test::runCli({QStringLiteral("delivery"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("1 kesinleşen parsel"))) << r.out.toStdString();
    // The print command builds RPTESLIM from the table the delivery run has just written and saves
    // it as a PDF.
    const test::CliResult pdf = test::runCli({QStringLiteral("print"), QStringLiteral("RPTESLIM"), path, QStringLiteral("--pdf"),
                                              home.file(QStringLiteral("teslim.pdf"))});
    EXPECT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("teslim.pdf"))));
}

} // namespace
