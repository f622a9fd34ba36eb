// The printed minutes through the page dump: front, back and duplex of a titled parcel, an exempt
// parcel, a zero-area parcel, annex pages of a long rights list, and the command line.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "minutes/MinutesStore.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Fixture for the minutes print tests: each test works on its own copy of the bundled database in
// a temporary home, with four seeded parcels, one connection shared by the helpers, and a minutes
// text already saved for every parcel.
struct MinutesPrint : ::testing::Test {
    test::TempHome home;
    QString path;
    db::Connection c;

    void SetUp() override
    {
        test::ensureGuiApplication();
        path = home.file(QStringLiteral("tutanak.tkdb"));
        // The tests write rows, so they use a copy and leave the bundled database file untouched.
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
        // QFile::copy carries over the source's permissions, so a read-only source gives a
        // read-only copy and the inserts that follow would fail without the owner write bit.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // 1: titled, users taken as owners; 2: exempt; 3: zero area, no records; 4: seven rights rows.
        c.execScript(QStringLiteral(
            "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kavaklı');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO, UYRUK) VALUES "
            "(1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK', '11111111110', 'TC'), (2, 'Ayşe', 'Yılmaz', 'Mehmet', 'KADIN', '', 'TC'),"
            "(7, 'Rıza', 'Öztürk', 'Cemal', 'ERKEK', '', 'TC');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, EDINIM, TESPIT, "
            "HARCA_ESAS_DEGER, HARC_ORANI, TUTAR, MUAF, INCELENECEK, MUHTAR) VALUES "
            "(1, 101, 1, 1500, '', '1500', '00', 1, 1, 1, 1, 5000, 5.4, 27, 0, 1, 7),"
            "(2, 101, 2, 800, '', '800', '00', 3, 1, 1, 1, 2000, 5.4, 0, 1, 1, NULL),"
            "(3, 101, 3, 0, '', '', '', 1, 1, 1, 2, 4321, 5.4, 77, 0, 0, NULL),"
            "(4, 101, 4, 900, '', '900', '00', 1, 1, 1, 1, 100, 5.4, 10, 0, 1, NULL);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 3), (1, 2, 3), (2, 1, 1), (3, 1, 1), (4, 2, 1);"
            "INSERT INTO TAPULU (PARSEL_ID, KISI_ID, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI) "
            "VALUES (1, 1, 'Mart 1958', '12', '3', '45', '1500');"));
        // Parcel 4 gets seven rights rows, more than its front page holds; the annex test expects
        // rows one to five on the page and six and seven on the annex.
        for (int i = 1; i <= 7; ++i)
            c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (4, ?)"), {QStringLiteral("Şerh-%1").arg(i)});
        // Each text has two lines; the back-page tests look only for the first one, "Parsel N
        // tespit gerekçesi.".
        for (int id = 1; id <= 4; ++id)
            ASSERT_TRUE(minutes::saveMinutesText(c, id, QStringLiteral("Parsel %1 tespit gerekçesi.\nİkinci satır.").arg(id)).ok);
    }

    // The pages of a layout's dump.
    QStringList pages(const QString& layout, qint64 parcel, QMap<QString, QString> options = {})
    {
        // insert replaces any PARCEL the caller put in options, so the parcel argument always
        // wins.
        options.insert(QStringLiteral("PARCEL"), QString::number(parcel));
        reports::ReportEnv env{c, nullptr, options};
        const reports::ReportRegistry::Entry* entry = reports::ReportRegistry::instance().find(layout);
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions returning
        // void; the null check below then returns an empty list and the caller's size check fails.
        EXPECT_NE(entry, nullptr) << layout.toStdString();
        if (!entry)
            return {};
        std::unique_ptr<reports::Report> report = entry->build(env);
        RecordingMessenger messenger;
        NullProgress progress;
        QString text;
        // On failure the messenger's collected messages are printed, so a refused dump shows why.
        EXPECT_TRUE(reports::dumpReport(*report, text, messenger, progress)) << messenger.texts().join('\n').toStdString();
        // The dump marks each page with "== Sayfa "; when the text starts with that marker,
        // SkipEmptyParts drops the empty piece before it, so element 0 starts with the first
        // page's header, e.g. "1/1 420x297".
        QStringList out = text.split(QStringLiteral("== Sayfa "), Qt::SkipEmptyParts);
        return out;
    }
    static bool has(const QString& page, const char* text)
    {
        // Dump items are quoted, so matching with the quotes only finds whole items: "45" matches
        // the item "45" but not "1458" or "45,00".
        return page.contains(QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"'));
    }
};

TEST_F(MinutesPrint, FrontOfATitledParcel)
{
    // SENET asks for the title-deed section; parcel 1 has a TAPULU row, so its date "Mart 1958"
    // and page "45" must appear.
    const QStringList p = pages(QStringLiteral("TUTANAK_ON"), 1, {{QStringLiteral("SENET"), QStringLiteral("1")}});
    ASSERT_EQ(p.size(), 1);
    // One page in all, of the size written in the header.
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("1/1 420x297")));
    // Amounts are formatted with a comma and two decimals: HARCA_ESAS_DEGER 5000 gives "5000,00",
    // HARC_ORANI 5.4 gives "5,40", TUTAR 27 gives "27,00".
    for (const char* want : {"KADASTRO TUTANAĞI", "Kavaklı", "101", "Tarla", "Mart 1958", "45", "5000,00", "5,40",
                             "27,00", "Harca Esas Değer (TL)", "Tespit Dayanağı Belgeler", "Gayrimenkul Rehinleri",
                             "Kadastro Müdürü", "Tescili Kontrol Edenler"})
        EXPECT_TRUE(has(p[0], want)) << want;
    // A title record is there: no "Senetsiz"; no tax record: "Bulunamadı".
    EXPECT_FALSE(has(p[0], "Senetsiz"));
    EXPECT_TRUE(has(p[0], "Bulunamadı"));
    // The electronic-preparation notice only appears with the ELK option, which is not set here.
    EXPECT_FALSE(p[0].contains(QStringLiteral("ELEKTRONİK ORTAMDA")));
}

TEST_F(MinutesPrint, BackOfATitledParcel)
{
    // TCKIMLIK adds the identity number column, checked below against person 1's number.
    const QStringList p = pages(QStringLiteral("TUTANAK_ARKA"), 1, {{QStringLiteral("TCKIMLIK"), QStringLiteral("1")}});
    ASSERT_EQ(p.size(), 1);
    // Parcel 1 has two owners with PAY 3 each, so each share prints reduced as "1/2"; person 7,
    // the parcel's MUHTAR, appears among the officials.
    for (const char* want : {"Edinme Sebebi", "Mülkiyet", "Ali Yılmaz", "Ayşe Yılmaz", "Hasan", "1/2", "TC Kimlik No",
                             "11111111110", "Görevliler", "Rıza Öztürk", "Kontrol Memuru"})
        EXPECT_TRUE(has(p[0], want)) << want;
    EXPECT_TRUE(p[0].contains(QStringLiteral("Parsel 1 tespit gerekçesi.")));
    // Parcel 1 has owners, so the treasury is not named.
    EXPECT_FALSE(has(p[0], "MALİYE HAZİNESİ"));
    // Without the option there is no identity column.
    EXPECT_FALSE(has(pages(QStringLiteral("TUTANAK_ARKA"), 1).value(0), "TC Kimlik No"));
}

TEST_F(MinutesPrint, DuplexPrintsFrontThenBackWithTheWholeText)
{
    // Duplex gives the front page followed by the back page, and nothing else for parcel 1.
    const QStringList p = pages(QStringLiteral("TUTANAK_DUBLEX"), 1);
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(has(p[0], "KADASTRO TUTANAĞI"));
    EXPECT_FALSE(has(p[0], "Edinme Sebebi"));
    EXPECT_TRUE(has(p[1], "Edinme Sebebi"));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Parsel 1 tespit gerekçesi.")));
    // The back page ends with the signature line, matched by its first six characters after
    // trimming.
    EXPECT_TRUE(p[1].contains(minutes::signatureLine().trimmed().left(6)));

    // The report is built a second time only to read its page setting, which must ask for
    // long-edge duplex.
    reports::ReportEnv env{c, nullptr, {{QStringLiteral("PARCEL"), QStringLiteral("1")}}};
    EXPECT_EQ(reports::ReportRegistry::instance().find(QStringLiteral("TUTANAK_DUBLEX"))->build(env)->page.duplex,
              reports::Duplex::LongEdge);
}

TEST_F(MinutesPrint, ExemptParcelPrintsMuaf)
{
    // Parcel 2 has MUAF = 1 and TUTAR 0: the front prints "MUAF", and the base value 2000 still
    // appears as "2000,00".
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 2).value(0);
    EXPECT_TRUE(has(front, "MUAF"));
    EXPECT_TRUE(has(front, "2000,00"));
}

TEST_F(MinutesPrint, ZeroAreaParcelHasNoAreaOrFeeAndTheTreasuryOwns)
{
    // Parcel 3 has YUZOLCUM 0; its stored base value 4321, amount 77 and rate 5.4 must all stay
    // off the page, and with no TAPULU row the title section reads "Senetsiz".
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 3, {{QStringLiteral("SENET"), QStringLiteral("1")}}).value(0);
    EXPECT_FALSE(has(front, "4321,00"));
    EXPECT_FALSE(has(front, "77,00"));
    EXPECT_FALSE(has(front, "5,40"));
    EXPECT_TRUE(has(front, "Senetsiz"));
    EXPECT_TRUE(has(front, "Bulunamadı"));
    // Although MALIK links person 1 to parcel 3, the back names the treasury with a full share
    // ("TAM") and not that person.
    const QString back = pages(QStringLiteral("TUTANAK_ARKA"), 3).value(0);
    EXPECT_TRUE(has(back, "MALİYE HAZİNESİ"));
    EXPECT_TRUE(has(back, "TAM"));
    EXPECT_FALSE(has(back, "Ali Yılmaz"));
}

TEST_F(MinutesPrint, LongRightsListGoesOnAnAnnexPageOnce)
{
    const QStringList p = pages(QStringLiteral("TUTANAK_ON"), 4);
    // Rows six and seven go on a second page labelled "EK-1".
    ASSERT_EQ(p.size(), 2); // one text page and "EK-1"
    for (int i = 1; i <= 7; ++i) {
        const QByteArray serh = QStringLiteral("Şerh-%1").arg(i).toUtf8();
        // i <= 5 is the split: e.g. i = 6 must be missing from page 0 and present on page 1.
        EXPECT_EQ(has(p[0], serh.constData()), i <= 5) << i;
        EXPECT_EQ(has(p[1], serh.constData()), i > 5) << i;
    }
    const QStringList back = pages(QStringLiteral("TUTANAK_ARKA"), 4);
    ASSERT_EQ(back.size(), 2);
    // The back of parcel 4 also runs to two pages, but its second page is not labelled "EK-1".
    EXPECT_FALSE(back[1].contains(QStringLiteral("EK-1")));
    // Duplex is the two front pages plus the two back pages, 2 + 2 = 4.
    EXPECT_EQ(pages(QStringLiteral("TUTANAK_DUBLEX"), 4).size(), 4);
}

TEST_F(MinutesPrint, ControlStatementAndElectronicText)
{
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 1,
                                {{QStringLiteral("ELYAZI"), QStringLiteral("1")},
                                 {QStringLiteral("ELK"), QStringLiteral("1")},
                                 {QStringLiteral("KONTROL"), QStringLiteral("Kontrol edildi")}})
                              .value(0);
    // ELYAZI adds the handwritten statement, seen in the dump as a line starting with "I "; the
    // last check shows it is absent without the option.
    EXPECT_TRUE(front.contains(QStringLiteral("\nI "))) << "the handwritten statement";
    EXPECT_TRUE(has(front, "ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR"));
    EXPECT_TRUE(has(front, "Kontrol edildi"));
    EXPECT_FALSE(pages(QStringLiteral("TUTANAK_ON"), 1).value(0).contains(QStringLiteral("\nI ")));
}

TEST_F(MinutesPrint, CommissionMinutes)
{
    // The commission text is saved for parcel 1 before any commission layout is built.
    ASSERT_TRUE(minutes::saveCommissionText(c, 1, QStringLiteral("Komisyonca yerinde yapılan incelemede"), QString()).ok);
    const QStringList duplex = pages(QStringLiteral("KOMISYON_DUBLEX"), 1, {{QStringLiteral("KOMISYONHAZIRBULUNAN"), QStringLiteral("1")}});
    ASSERT_EQ(duplex.size(), 2);
    // Commission minutes use a different page size from the ordinary minutes, with two pages in
    // all.
    EXPECT_TRUE(duplex[0].startsWith(QStringLiteral("1/2 210x297")));
    for (const char* want : {"KADASTRO KOMİSYON TUTANAĞI", "Komisyon Tespit Gerekçesi", "Hazır Bulunanlar", "Rıza Öztürk",
                             "Komisyon Başkanı", "Kd.2"})
        EXPECT_TRUE(has(duplex[0], want)) << want;
    EXPECT_TRUE(duplex[0].contains(QStringLiteral("Komisyonca yerinde")));
    for (const char* want : {"Mülkiyet", "Ali Yılmaz", "Sınırlandırma ve Tespitin Sonucu", "Tescili Kontrol Edenler"})
        EXPECT_TRUE(has(duplex[1], want)) << want;
    // The front-only commission layout gives just one page.
    EXPECT_EQ(pages(QStringLiteral("KOMISYON_ON"), 1).size(), 1);
    // Like the ordinary back, the commission back of parcel 3 names the treasury.
    EXPECT_TRUE(has(pages(QStringLiteral("KOMISYON_ARKA"), 3).value(0), "MALİYE HAZİNESİ"));
}

TEST_F(MinutesPrint, DemoWritesSampleMinutes)
{
    // The command line runs as a separate process, so the fixture's connection is closed first.
    c.close();
    const QString folder = home.file(QStringLiteral("demo"));
    const auto r = test::runCli({QStringLiteral("demo"), folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* name : {"tutanak_ornek.tkdb", "tutanak_101_1.pdf", "tutanak_101_2.pdf", "tutanak_102_1.pdf",
                             "tutanak_102_2.pdf"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    db::Connection demo(folder + QStringLiteral("/tutanak_ornek.tkdb"), db::Connection::Mode::ReadOnly);
    // The demo database's text for parcel 2 must name its owner, with no $MALIK token left
    // unreplaced.
    const QString deceased = minutes::storedMinutesText(demo, 2).value_or(QString());
    EXPECT_TRUE(deceased.contains(QStringLiteral("Mustafa Kara"))) << deceased.toStdString();
    EXPECT_FALSE(deceased.contains(QStringLiteral("$MALIK"))) << deceased.toStdString();
}

TEST_F(MinutesPrint, CommandLineWritesPdfWithTurkishText)
{
    c.close();
    const QString pdf = home.file(QStringLiteral("tutanak.pdf"));
    // The parcel is given as block and parcel, "101/1".
    const auto r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                                 QStringLiteral("101/1"), QStringLiteral("--duplex"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The exit code is checked before the skip, so writing the PDF is still tested where pdftotext
    // is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A wait of at most 60 seconds for the extraction.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Finding "KADASTRO TUTANAĞI" in the extracted text shows that the Turkish letters reached the
    // PDF as text.
    EXPECT_TRUE(text.contains(QStringLiteral("KADASTRO TUTANAĞI"))) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Edinme Sebebi")));
}

TEST_F(MinutesPrint, CommandLineRefusesBadParcelWords)
{
    c.close();
    const QString dump = home.file(QStringLiteral("x.txt"));
    auto r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                           QStringLiteral("101-1"), QStringLiteral("--dump"), dump});
    // "101-1" uses the wrong separator and is refused with exit code 2.
    EXPECT_EQ(r.exitCode, 2);
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/99"), QStringLiteral("--front"), QStringLiteral("--dump"), dump});
    // "101/99" is well formed, but no such parcel exists: exit code 1 with "Parsel bulunamadı".
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Parsel bulunamadı"))) << r.err.toStdString();
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/1"), QStringLiteral("--back"), QStringLiteral("--dump"), dump});
    // A valid parcel with --back succeeds, so the two refusals above came from the parcel words
    // alone.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

} // namespace
