// The printed minutes through the page dump: front, back and duplex of a titled parcel, an exempt
// parcel, a zero-area parcel, a forest parcel, annex sheets of long lists, long texts over several
// sheets, the settings file's "TUTANAK" section, the officials' names, and the command line.
#include "common/IniFile.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "minutes/MinutesSettings.h"
#include "minutes/MinutesStore.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportTestSupport.h"
#include "support/TestSupport.h"
#include "support/ProgramReports.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Each test gets its own home folder holding a writable copy of the built Tesis.tkdb, with parcels
// 1 to 6 and their lists and texts already inserted.
struct MinutesPrint : ::testing::Test {
    test::TempHome home;
    QString path;
    db::Connection c;

    void SetUp() override
    {
        test::ensureGuiApplication();
        path = home.file(QStringLiteral("tutanak.tkdb"));
        // The copy is made owner-writable so that the inserts below and the saved texts can be
        // written to it.
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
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
        // Seven rights rows go on parcel 4, more than the five that the front sheet holds, so an
        // annex sheet is needed.
        for (int i = 1; i <= 7; ++i)
            c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (4, ?)"), {QStringLiteral("Şerh-%1").arg(i)});
        // 5: forest parcel, users not taken as owners, determination on property declarations;
        // 6: more rows in every list than one sheet holds.
        c.execScript(QStringLiteral(
            "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (20, 'Kemal', 'Müdür'), (21, 'Sevgi', 'Üye'), (22, 'Nuri', 'Kontrol');"
            "DELETE FROM KAD_SBT; INSERT INTO KAD_SBT (KAD_MUDURU, KAD_UYESI, TASARRUF_KONT_MEM, OKUYAN1, TESCIL2, ORMAN_MUH, ZIRAAT_MUH) "
            "VALUES (20, 21, 22, 'Okur Bir', 'Tescilci İki', 'Orhan Ormancı', 'Zeki Ziraatçı');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, TESPIT, ORMAN_TUTANAGI, INCELENECEK) VALUES "
            "(5, 102, 1, 4000, 1, 1, 3, 1, 0), (6, 102, 2, 700, 1, 1, 1, 0, 1);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (5, 1, 1);"
            "INSERT INTO EMLAK_BEYANI (PARSEL_ID, KISI_ID, SAHIFE, SIRA, YUZOLCUM) VALUES (5, 1, 12, 4, 2500), (5, 1, 13, 9, 1500);"));
        // Nine rows in each of parcel 6's lists.
        for (int i = 1; i <= 9; ++i) {
            const QString n = QString::number(i);
            c.execute(QStringLiteral("INSERT INTO TAPULU (PARSEL_ID, TARIH) VALUES (6, ?)"), {QStringLiteral("Tapu-") + n});
            c.execute(QStringLiteral("INSERT INTO VERGILI (PARSEL_ID, TAHRIR_SIRA_NO) VALUES (6, ?)"), {QStringLiteral("Vergi-") + n});
            c.execute(QStringLiteral("INSERT INTO EK_BELGELER (PARSEL_ID, CESIT) VALUES (6, ?)"), {QStringLiteral("Belge-") + n});
            c.execute(QStringLiteral("INSERT INTO REHINLER (PARSEL_ID, HARF) VALUES (6, ?)"), {QStringLiteral("Rehin-") + n});
            c.execute(QStringLiteral("INSERT INTO ITIRAZ (PARSEL_ID, ITIRAZ_OZET) VALUES (6, ?)"), {QStringLiteral("İtiraz-") + n});
            c.execute(QStringLiteral("INSERT INTO TANIKLAR (PARSEL_ID, BEYAN) VALUES (6, ?)"), {QStringLiteral("Tanık-") + n});
        }
        // Each of parcels 1 to 6 gets a two-line saved minutes text, so the backs have something
        // to print.
        for (int id = 1; id <= 6; ++id)
            ASSERT_TRUE(minutes::saveMinutesText(c, id, QStringLiteral("Parsel %1 tespit gerekçesi.\nİkinci satır.").arg(id)).ok);
    }

    // The pages of a layout's dump.
    QStringList pages(const QString& layout, qint64 parcel, QMap<QString, QString> options = {})
    {
        // PARCEL is always set from the argument and overrides any PARCEL in options.
        options.insert(QStringLiteral("PARCEL"), QString::number(parcel));
        reports::ReportEnv env{c, nullptr, options};
        const reports::ReportRegistry registry = test::programReports();
        const reports::ReportRegistry::Entry* entry = registry.find(layout);
        EXPECT_NE(entry, nullptr) << layout.toStdString();
        if (!entry)
            return {};
        // Builds the named layout through the program's registry and dumps it as text. A missing
        // layout is reported and yields no pages.
        std::unique_ptr<reports::Report> report = entry->build(env);
        RecordingMessenger messenger;
        NullProgress progress;
        QString text;
        EXPECT_TRUE(reports::dumpReport(*report, text, messenger, progress)) << messenger.texts().join('\n').toStdString();
        // The dump is split at each page marker, and SkipEmptyParts drops the empty text before
        // the first marker. Each element then begins with its header, such as "1/1 420x297".
        QStringList out = text.split(QStringLiteral("== Sayfa "), Qt::SkipEmptyParts);
        return out;
    }
    static bool has(const QString& page, const char* text)
    {
        // Matches a whole quoted text item, so "101" does not match inside "1010", and "o" matches
        // only an item that is exactly "o".
        return page.contains(QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"'));
    }
};

TEST_F(MinutesPrint, FrontOfATitledParcel)
{
    // SENET is on, so title words are printed. The front is a single 420x297 page. 5000, 5.4 and
    // 27 print as "5000,00", "5,40" and "27,00".
    const QStringList p = pages(QStringLiteral("TUTANAK_ON"), 1, {{QStringLiteral("SENET"), QStringLiteral("1")}});
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("1/1 420x297")));
    for (const char* want : {"KADASTRO TUTANAĞI", "Kavaklı", "101", "Tarla", "Mart 1958", "45", "5000,00", "5,40",
                             "27,00", "Harca Esas Değer (TL)", "Tespit Dayanağı Belgeler", "Gayrimenkul Rehinleri",
                             "Kadastro Müdürü", "Tescili Kontrol Edenler"})
        EXPECT_TRUE(has(p[0], want)) << want;
    // A title record is there: no "Senetsiz"; no tax record: "Bulunamadı".
    EXPECT_FALSE(has(p[0], "Senetsiz"));
    EXPECT_TRUE(has(p[0], "Bulunamadı"));
    EXPECT_FALSE(p[0].contains(QStringLiteral("ELEKTRONİK ORTAMDA")));
}

// With TCKIMLIK the back gets an identity column. The two owners' PAY values of 3 and 3 print as
// the share "1/2". Rıza Öztürk is the MUHTAR (7) of parcel 1.
TEST_F(MinutesPrint, BackOfATitledParcel)
{
    const QStringList p = pages(QStringLiteral("TUTANAK_ARKA"), 1, {{QStringLiteral("TCKIMLIK"), QStringLiteral("1")}});
    ASSERT_EQ(p.size(), 1);
    for (const char* want : {"Edinme Sebebi", "Mülkiyet", "Ali Yılmaz", "Ayşe Yılmaz", "Hasan", "1/2", "TC Kimlik No",
                             "11111111110", "Görevliler", "Rıza Öztürk", "Kontrol Memuru"})
        EXPECT_TRUE(has(p[0], want)) << want;
    EXPECT_TRUE(p[0].contains(QStringLiteral("Parsel 1 tespit gerekçesi.")));
    EXPECT_FALSE(has(p[0], "MALİYE HAZİNESİ"));
    // Without the option there is no identity column.
    EXPECT_FALSE(has(pages(QStringLiteral("TUTANAK_ARKA"), 1).value(0), "TC Kimlik No"));
}

TEST_F(MinutesPrint, DuplexPrintsFrontThenBackWithTheWholeText)
{
    // The duplex is two pages: the front first, then the back with the saved text and the
    // signature line.
    const QStringList p = pages(QStringLiteral("TUTANAK_DUBLEX"), 1);
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(has(p[0], "KADASTRO TUTANAĞI"));
    EXPECT_FALSE(has(p[0], "Edinme Sebebi"));
    EXPECT_TRUE(has(p[1], "Edinme Sebebi"));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Parsel 1 tespit gerekçesi.")));
    EXPECT_TRUE(p[1].contains(minutes::signatureLine().trimmed().left(6)));

    reports::ReportEnv env{c, nullptr, {{QStringLiteral("PARCEL"), QStringLiteral("1")}}};
    // The built duplex report asks for long-edge duplex printing.
    EXPECT_EQ(test::programReports().find(QStringLiteral("TUTANAK_DUBLEX"))->build(env)->page.duplex,
              reports::Duplex::LongEdge);
}

TEST_F(MinutesPrint, ExemptParcelPrintsMuaf)
{
    // Parcel 2 is exempt (MUAF 1), but its HARCA_ESAS_DEGER of 2000 still prints as "2000,00" on
    // every front.
    for (const char* layout : {"TUTANAK_ON", "TUTANAK_DUBLEX", "KOMISYON_ON"}) {
        const QString front = pages(QString::fromLatin1(layout), 2).value(0);
        EXPECT_TRUE(has(front, "MUAF")) << layout;
        EXPECT_TRUE(has(front, "2000,00")) << layout;
    }
    // The duplex prints the rate as written, the other sides with two decimals.
    EXPECT_TRUE(has(pages(QStringLiteral("TUTANAK_DUBLEX"), 1).value(0), "5,4"));
    EXPECT_TRUE(has(pages(QStringLiteral("TUTANAK_ON"), 1).value(0), "5,40"));
}

TEST_F(MinutesPrint, ZeroAreaParcelHasNoAreaOrFeeAndTheTreasuryOwns)
{
    // With area 0, the base value 4321, the fee 77 and the rate are all left off the front,
    // although they are stored. With no title or tax rows, the front prints "Senetsiz" and
    // "Bulunamadı".
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 3, {{QStringLiteral("SENET"), QStringLiteral("1")}}).value(0);
    EXPECT_FALSE(has(front, "4321,00"));
    EXPECT_FALSE(has(front, "77,00"));
    EXPECT_FALSE(has(front, "5,40"));
    EXPECT_TRUE(has(front, "Senetsiz"));
    EXPECT_TRUE(has(front, "Bulunamadı"));
    // The back shows the treasury with "TAM" instead of the MALIK row of person 1.
    const QString back = pages(QStringLiteral("TUTANAK_ARKA"), 3).value(0);
    EXPECT_TRUE(has(back, "MALİYE HAZİNESİ"));
    EXPECT_TRUE(has(back, "TAM"));
    EXPECT_FALSE(has(back, "Ali Yılmaz"));
    const QStringList duplex = pages(QStringLiteral("TUTANAK_DUBLEX"), 3);
    ASSERT_EQ(duplex.size(), 2);
    EXPECT_FALSE(has(duplex[0], "4321,00"));
    EXPECT_FALSE(has(duplex[0], "77,00"));
    EXPECT_TRUE(has(duplex[1], "MALİYE HAZİNESİ"));
}

TEST_F(MinutesPrint, LongRightsListGoesOnAnAnnexPageOnce)
{
    // Rights rows 1 to 5 stay on the text page, and rows 6 and 7 go on the annex.
    const QStringList p = pages(QStringLiteral("TUTANAK_ON"), 4);
    ASSERT_EQ(p.size(), 2); // one text page and "EK-1"
    for (int i = 1; i <= 7; ++i) {
        const QByteArray serh = QStringLiteral("Şerh-%1").arg(i).toUtf8();
        EXPECT_EQ(has(p[0], serh.constData()), i <= 5) << i;
        EXPECT_EQ(has(p[1], serh.constData()), i > 5) << i;
    }
    // The annex sheet is marked with its page text where the text would stand.
    const QStringList back = pages(QStringLiteral("TUTANAK_ARKA"), 4);
    ASSERT_EQ(back.size(), 2);
    EXPECT_FALSE(back[0].contains(QStringLiteral("EK-1")));
    EXPECT_TRUE(back[1].contains(QStringLiteral("EK-1"))) << back[1].left(400).toStdString();
    EXPECT_FALSE(back[1].contains(QStringLiteral("Parsel 4 tespit")));
    EXPECT_EQ(pages(QStringLiteral("TUTANAK_DUBLEX"), 4).size(), 4);
}

TEST_F(MinutesPrint, AnnexSheetsPrintTheirPageText)
{
    // Nineteen users taken as owners need a second commission sheet: one annex row "EK-1".
    c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, TESPIT, INCELENECEK) "
                                "VALUES (10, 103, 1, 500, 1, 1, 1, 1);"));
    for (int i = 0; i < 19; ++i)
        c.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (10, ?, 1)"), {i % 2 ? 1 : 2});
    // saveCommissionText reports how many annex pages the lists need, here 1.
    const minutes::StoreResult saved = minutes::saveCommissionText(c, 10, QStringLiteral("Komisyon metni."), QString());
    ASSERT_EQ(saved.annexPages, 1);
    for (const char* layout : {"KOMISYON_ON", "KOMISYON_DUBLEX"}) {
        const QStringList p = pages(QString::fromLatin1(layout), 10);
        // In the duplex every sheet is a front followed by a back, so the annex front is at index
        // 2 instead of 1.
        const int step = QString::fromLatin1(layout) == QLatin1String("KOMISYON_DUBLEX") ? 2 : 1;
        ASSERT_EQ(p.size(), 2 * step) << layout;
        EXPECT_TRUE(p[0].contains(QStringLiteral("Komisyon metni."))) << layout;
        EXPECT_FALSE(p[0].contains(QStringLiteral("EK-1"))) << layout;
        EXPECT_TRUE(p[step].contains(QStringLiteral("EK-1"))) << layout;
    }
    // A second minutes annex numbers on.
    for (int i = 1; i <= 8; ++i)
        c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (4, ?)"), {QStringLiteral("Ek şerh-%1").arg(i)});
    ASSERT_EQ(minutes::saveMinutesText(c, 4, QStringLiteral("Parsel 4 tespit gerekçesi.")).annexPages, 2);
    const QStringList back = pages(QStringLiteral("TUTANAK_ARKA"), 4);
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(back[1].contains(QStringLiteral("EK-1")));
    EXPECT_TRUE(back[2].contains(QStringLiteral("EK-2")));
}

TEST_F(MinutesPrint, FrontSidesPrintTheAreaInHectaresMetresAndDecimetres)
{
    // 7: 850 m²; 8: 12 345,678 m² (a hectare); 9: no area, with stale texts that stay hidden.
    c.execScript(QStringLiteral(
        "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, Ha, m, dm, NITELIK, EDINIM, TESPIT, HARCA_ESAS_DEGER, TUTAR) VALUES "
        "(7, 104, 1, 850, '-', '0850', '00', 1, 1, 1, 1000, 5),"
        "(8, 104, 2, 12345.678, '-1-', '2345', '68', 1, 1, 1, 1000, 5),"
        "(9, 104, 3, 0, '-3-', '0300', '25', 1, 1, 1, 1000, 5);"));
    // Saved texts are given so the front layouts have something to print for these parcels.
    for (int id = 7; id <= 9; ++id)
        ASSERT_TRUE(minutes::saveMinutesText(c, id, QStringLiteral("Metin.")).ok);
    struct Case {
        qint64 parcel;
        QStringList shown;
    };
    const Case cases[] = {{7, {QStringLiteral("0850"), QStringLiteral("00")}},
                          {8, {QStringLiteral("-1-"), QStringLiteral("2345"), QStringLiteral("68")}},
                          {9, {}}};
    for (const char* layout : {"TUTANAK_ON", "TUTANAK_DUBLEX", "KOMISYON_ON", "KOMISYON_DUBLEX"})
        for (const Case& k : cases) {
            // The Ha, m and dm texts are printed as stored. Parcel 9 has area 0, so its stored
            // texts "-3-", "0300" and "25" must not appear on any front.
            const QString front = pages(QString::fromLatin1(layout), k.parcel).value(0);
            for (const QString& want : k.shown)
                EXPECT_TRUE(front.contains(QLatin1Char('"') + want + QLatin1Char('"')))
                    << layout << ' ' << k.parcel << ' ' << want.toStdString();
            if (k.parcel == 9) {
                for (const char* hidden : {"-3-", "0300", "25"})
                    EXPECT_FALSE(has(front, hidden)) << layout << ' ' << hidden;
            }
        }
}

TEST_F(MinutesPrint, EveryListRowIsPrintedOnceOverTheSheets)
{
    // Nine rows of each list: three sheets for the pledges and objections (three a sheet).
    for (const char* layout : {"TUTANAK_ON", "TUTANAK_ARKA", "TUTANAK_DUBLEX"}) {
        // Parcel 6 prints three sheets per side, and six pages for the duplex.
        const QStringList p = pages(QString::fromLatin1(layout), 6);
        EXPECT_EQ(p.size(), QString::fromLatin1(layout) == QLatin1String("TUTANAK_DUBLEX") ? 6 : 3) << layout;
        const QString all = p.join(QString());
        const bool front = QString::fromLatin1(layout) != QLatin1String("TUTANAK_ARKA");
        const bool back = QString::fromLatin1(layout) != QLatin1String("TUTANAK_ON");
        for (const char* list : {"Tapu-", "Vergi-", "Belge-", "Rehin-", "İtiraz-", "Tanık-"}) {
            // Witness rows are printed only on backs, and every other list only on fronts. Each of
            // the nine rows must appear exactly once over all sheets.
            const bool printed = QString::fromUtf8(list) == QStringLiteral("Tanık-") ? back : front;
            for (int i = 1; i <= 9; ++i) {
                const QString want = QLatin1Char('"') + QString::fromUtf8(list) + QString::number(i) + QLatin1Char('"');
                EXPECT_EQ(all.count(want), printed ? 1 : 0) << layout << ' ' << want.toStdString();
            }
        }
    }
    // The documents are numbered on: the second sheet starts at 6.
    const QStringList front = pages(QStringLiteral("TUTANAK_ON"), 6);
    EXPECT_TRUE(has(front.value(1), "6.")) << front.value(1).left(200).toStdString();
    // Saving counts every list: one text page and two annex pages.
    const minutes::StoreResult saved = minutes::saveMinutesText(c, 6, QStringLiteral("kısa metin"));
    EXPECT_EQ(saved.annexPages, 2);
}

TEST_F(MinutesPrint, LongDuplexTextBreaksOverSheetsInTheChosenSize)
{
    QStringList lines;
    // One hundred fifty lines are printed at font sizes 7 and 14. The larger font needs more
    // pages, every line appears exactly once, and the trailing space in "Satır-%1 " keeps Satır-1
    // from matching Satır-10.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Satır-%1 edinme sebebi metni").arg(i);
    ASSERT_TRUE(minutes::saveMinutesText(c, 1, lines.join('\n')).ok);
    const QStringList small = pages(QStringLiteral("TUTANAK_DUBLEX"), 1, {{QStringLiteral("FONT"), QStringLiteral("7")}});
    const QStringList large = pages(QStringLiteral("TUTANAK_DUBLEX"), 1, {{QStringLiteral("FONT"), QStringLiteral("14")}});
    // The duplex page count is always even.
    ASSERT_EQ(small.size() % 2, 0);
    EXPECT_GT(large.size(), small.size());
    for (const QStringList& p : {small, large}) {
        // Front and back alternate, so each back lies on the reverse of its front.
        for (int i = 0; i < p.size(); ++i)
            EXPECT_EQ(has(p[i], "KADASTRO TUTANAĞI"), i % 2 == 0) << i;
        const QString all = p.join(QString());
        for (int i = 1; i <= 150; ++i)
            EXPECT_EQ(all.count(QStringLiteral("Satır-%1 ").arg(i)), 1) << i;
    }
}

TEST_F(MinutesPrint, ThreePageRowsPrintThreeFrontsAndThreeBacks)
{
    QStringList lines;
    for (int i = 1; i <= 130; ++i)
        lines << QStringLiteral("Satır-%1 edinme sebebi metni").arg(i);
    ASSERT_EQ(minutes::saveMinutesText(c, 1, lines.join('\n')).textPages, 3);
    EXPECT_EQ(pages(QStringLiteral("TUTANAK_ON"), 1).size(), 3);
    const QStringList back = pages(QStringLiteral("TUTANAK_ARKA"), 1);
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(back[0].contains(QStringLiteral("Satır-62 ")));
    EXPECT_TRUE(back[1].contains(QStringLiteral("Satır-63 ")));
    EXPECT_TRUE(back[2].contains(QStringLiteral("Satır-130 ")));
}

TEST_F(MinutesPrint, ForestParcelPrintsTheForestVariants)
{
    // The back of a forest parcel: users listed though not taken as owners, no identity column,
    // the forest and agriculture engineers.
    const QStringList back = pages(QStringLiteral("TUTANAK_ARKA"), 5, {{QStringLiteral("TCKIMLIK"), QStringLiteral("1")}});
    ASSERT_EQ(back.size(), 1);
    for (const char* want : {"Ali Yılmaz", "Orman Yük.Müh./Müh.", "Orhan Ormancı", "Ziraat Yük.Müh./Müh.", "Zeki Ziraatçı"})
        EXPECT_TRUE(has(back[0], want)) << want;
    EXPECT_FALSE(has(back[0], "MALİYE HAZİNESİ"));
    EXPECT_FALSE(has(back[0], "TC Kimlik No"));
    // The forest duplex: with determination code 3 the tax block lists the two declarations, and
    // the words come from the data whatever the box says.
    const QStringList duplex = pages(QStringLiteral("TUTANAK_DUBLEX"), 5, {{QStringLiteral("SENET"), QStringLiteral("0")}});
    ASSERT_EQ(duplex.size(), 2);
    for (const char* want : {"12/4", "2500", "13/9", "1500", "Senetsiz"})
        EXPECT_TRUE(has(duplex[0], want)) << want;
    EXPECT_FALSE(has(duplex[0], "Bulunamadı"));
    EXPECT_TRUE(has(duplex[1], "Orman Yük.Müh./Müh."));
    EXPECT_TRUE(duplex[1].contains(QStringLiteral("Parsel 5 tespit gerekçesi.")));
    // A parcel that is not a forest parcel keeps the plain back.
    EXPECT_FALSE(has(pages(QStringLiteral("TUTANAK_ARKA"), 1).value(0), "Orman Yük.Müh./Müh."));
}

// Examples from the table: code 5 with no records gives "Senetsiz" and "Bulunamadı". With two
// declarations and no tax rows, the declarations stand in as taxes and the tax word is empty. One
// tax row stops them standing in. A title row empties the title word.
TEST(ForestWords, TheDeterminationCodeDecidesTheWords)
{
    struct Case {
        int tespit, titles, taxes, declarations;
        const char* title;
        const char* tax;
        bool declarationsAsTaxes;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "Senetsiz", "Bulunamadı", false}, {4, 0, 0, 0, "Senetsiz", "Bulunamadı", false},
        {1, 0, 0, 0, "Senetsiz", "Bulunamadı", false}, {1, 1, 0, 1, "", "", false},
        {1, 0, 2, 0, "Senetsiz", "", false},            {2, 0, 0, 0, "Senetsiz", "", false},
        {3, 0, 0, 2, "Senetsiz", "", true},             {3, 0, 0, 0, "Senetsiz", "", true},
        {5, 0, 0, 2, "Senetsiz", "", true},             {5, 0, 0, 0, "Senetsiz", "Bulunamadı", false},
        {5, 0, 1, 2, "Senetsiz", "", false},            {9, 0, 0, 0, "", "", false},
    };
    for (const Case& k : cases) {
        const minutes::layouts::DeterminationWords w =
            minutes::layouts::forestWords(k.tespit, k.titles, k.taxes, k.declarations);
        EXPECT_EQ(w.title, QString::fromUtf8(k.title)) << k.tespit << ' ' << k.titles << k.taxes << k.declarations;
        EXPECT_EQ(w.tax, QString::fromUtf8(k.tax)) << k.tespit << ' ' << k.titles << k.taxes << k.declarations;
        EXPECT_EQ(w.declarationsAsTaxes, k.declarationsAsTaxes) << k.tespit;
    }
}

TEST_F(MinutesPrint, SettingsFileDecidesWhatTheMinutesShow)
{
    // Defaults without a file.
    const minutes::MinutesSettings none = minutes::readMinutesSettings();
    EXPECT_EQ(none.usersFont, 8);
    EXPECT_EQ(none.controlFont, QStringLiteral("TR Freeport"));
    EXPECT_EQ(none.currency, QStringLiteral("TL"));
    EXPECT_EQ(none.commissionFont, 10);
    EXPECT_FALSE(none.senet || none.electronic || none.identityNumber || none.officials);
    {
        // Scoped so the INI file is saved and closed before the minutes read it. MALIK is given
        // "abc", which is not a number, so usersFont stays at its default of 8.
        IniFile ini(settingsFilePath());
        ini.setValue(QStringLiteral("tutanak"), QStringLiteral("parabirimi"), QStringLiteral("YTL"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("Elk"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("KONTROL"), QStringLiteral("Kontrol edilmiştir"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("SENET"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("MALIK"), QStringLiteral("abc"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("BINDE"), QStringLiteral("1"));
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(minutes::readMinutesSettings().usersFont, 8);
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 3).value(0);
    for (const char* want : {"Harca Esas Değer (YTL)", "ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR", "Kontrol edilmiştir", "Senetsiz"})
        EXPECT_TRUE(has(front, want)) << want;
    // BINDE 1 prints the per-mille mark under the rate.
    EXPECT_TRUE(has(front, "o")) << "the per-mille mark under the rate";
    EXPECT_TRUE(has(pages(QStringLiteral("KOMISYON_ON"), 3).value(0), "Harca Esas Değer (YTL)"));
    // What the caller passes (the window's boxes) wins over the file.
    const QString overridden =
        pages(QStringLiteral("TUTANAK_ON"), 3, {{QStringLiteral("SENET"), QStringLiteral("0")}, {QStringLiteral("BINDE"), QStringLiteral("0")}})
            .value(0);
    EXPECT_FALSE(has(overridden, "Senetsiz"));
    EXPECT_FALSE(has(overridden, "o"));
    // A box writes its key back.
    ASSERT_TRUE(minutes::writeMinutesFlag(QStringLiteral("TCKIMLIK"), true));
    EXPECT_TRUE(minutes::readMinutesSettings().identityNumber);
    EXPECT_EQ(IniFile(settingsFilePath()).value(QStringLiteral("TUTANAK"), QStringLiteral("PARABIRIMI")), QStringLiteral("YTL"));
}

TEST_F(MinutesPrint, OfficialsOfTheConstantsSignTheMinutes)
{
    // KAD_MUDURU and KAD_UYESI are person ids (20 and 21) resolved to names. OKUYAN1 and TESCIL2
    // are printed as written. TASARRUF_KONT_MEM (22) appears on the back.
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 1).value(0);
    for (const char* want : {"Kemal Müdür", "Sevgi Üye", "Okur Bir", "Tescilci İki"})
        EXPECT_TRUE(has(front, want)) << want;
    EXPECT_TRUE(has(pages(QStringLiteral("TUTANAK_ARKA"), 1).value(0), "Nuri Kontrol"));
    // In the commission duplex the director signs the front, and the reader signs the back.
    const QStringList commission = pages(QStringLiteral("KOMISYON_DUBLEX"), 1);
    EXPECT_TRUE(has(commission.value(0), "Kemal Müdür"));
    EXPECT_TRUE(has(commission.value(1), "Okur Bir"));
}

TEST_F(MinutesPrint, ControlStatementAndElectronicText)
{
    // ELYAZI adds the handwritten statement as a line beginning with "I ". ELK and KONTROL add the
    // electronic note and the control text.
    const QString front = pages(QStringLiteral("TUTANAK_ON"), 1,
                                {{QStringLiteral("ELYAZI"), QStringLiteral("1")},
                                 {QStringLiteral("ELK"), QStringLiteral("1")},
                                 {QStringLiteral("KONTROL"), QStringLiteral("Kontrol edildi")}})
                              .value(0);
    EXPECT_TRUE(front.contains(QStringLiteral("\nI "))) << "the handwritten statement";
    EXPECT_TRUE(has(front, "ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR"));
    EXPECT_TRUE(has(front, "Kontrol edildi"));
    EXPECT_FALSE(pages(QStringLiteral("TUTANAK_ON"), 1).value(0).contains(QStringLiteral("\nI ")));
}

TEST_F(MinutesPrint, CommissionMinutes)
{
    ASSERT_TRUE(minutes::saveCommissionText(c, 1, QStringLiteral("Komisyonca yerinde yapılan incelemede"), QString()).ok);
    // The commission duplex is a 210x297 front and back. KOMISYONHAZIRBULUNAN lists the muhtar
    // among those present.
    const QStringList duplex = pages(QStringLiteral("KOMISYON_DUBLEX"), 1, {{QStringLiteral("KOMISYONHAZIRBULUNAN"), QStringLiteral("1")}});
    ASSERT_EQ(duplex.size(), 2);
    EXPECT_TRUE(duplex[0].startsWith(QStringLiteral("1/2 210x297")));
    for (const char* want : {"KADASTRO KOMİSYON TUTANAĞI", "Komisyon Tespit Gerekçesi", "Hazır Bulunanlar", "Rıza Öztürk",
                             "Komisyon Başkanı", "Kd.2"})
        EXPECT_TRUE(has(duplex[0], want)) << want;
    EXPECT_TRUE(duplex[0].contains(QStringLiteral("Komisyonca yerinde")));
    for (const char* want : {"Mülkiyet", "Ali Yılmaz", "Sınırlandırma ve Tespitin Sonucu", "Tescili Kontrol Edenler"})
        EXPECT_TRUE(has(duplex[1], want)) << want;
    EXPECT_EQ(pages(QStringLiteral("KOMISYON_ON"), 1).size(), 1);
    // Parcel 3 has area 0, so the commission back shows the treasury too.
    EXPECT_TRUE(has(pages(QStringLiteral("KOMISYON_ARKA"), 3).value(0), "MALİYE HAZİNESİ"));
}

TEST_F(MinutesPrint, DemoWritesSampleMinutes)
{
    // The fixture's connection is closed before the command-line run.
    c.close();
    const QString folder = home.file(QStringLiteral("demo"));
    const auto r = test::runCli({QStringLiteral("demo"), folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* name : {"tutanak_ornek.tkdb", "tutanak_101_1.pdf", "tutanak_101_2.pdf", "tutanak_102_1.pdf",
                             "tutanak_102_2.pdf", "tutanak_102_3.pdf"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    db::Connection demo(folder + QStringLiteral("/tutanak_ornek.tkdb"), db::Connection::Mode::ReadOnly);
    // Parcel 2 of the demo project has its owner's name filled into the stored text, with no
    // $MALIK keyword left.
    const QString deceased = minutes::storedMinutesText(demo, 2).value_or(QString());
    EXPECT_TRUE(deceased.contains(QStringLiteral("Mustafa Kara"))) << deceased.toStdString();
    EXPECT_FALSE(deceased.contains(QStringLiteral("$MALIK"))) << deceased.toStdString();
}

TEST_F(MinutesPrint, CommandLineWritesPdfWithTurkishText)
{
    c.close();
    const QString pdf = home.file(QStringLiteral("tutanak.pdf"));
    // --parcel takes ada/parcel, so 102/1 is forest parcel 5. Printed alone, its back is the
    // forest back.
    auto r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                           QStringLiteral("102/1"), QStringLiteral("--back"), QStringLiteral("--dump"), pdf + QStringLiteral(".txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile dump(pdf + QStringLiteral(".txt"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(dump.readAll()).contains(QStringLiteral("Orman Yük.Müh./Müh."))) << "forest back by itself";
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/1"), QStringLiteral("--duplex"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The PDF text check runs only where pdftotext is installed. It waits up to sixty seconds.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("KADASTRO TUTANAĞI"))) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Edinme Sebebi")));
    EXPECT_TRUE(text.contains(QStringLiteral("Parsel 1 tespit gerekçesi.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kemal Müdür")));
}

TEST_F(MinutesPrint, ParcelWithoutSavedTextPrintsItsStartedText)
{
    // 11: never saved, nature "Tarla" in "Kavaklı", users taken as owners.
    c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, SOKAK_MEVKI, EDINIM, TESPIT, "
                                "INCELENECEK) VALUES (11, 105, 7, 640, 1, 1, 1, 1, 1);"
                                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (11, 1, 1);"));
    auto rowsOf11 = [&] {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = 11")).toInt();
    };
    ASSERT_EQ(rowsOf11(), 0);
    for (const char* layout : {"TUTANAK_ON", "TUTANAK_ARKA", "TUTANAK_DUBLEX"}) {
        const QStringList p = pages(QString::fromLatin1(layout), 11);
        ASSERT_FALSE(p.isEmpty()) << layout;
        if (QString::fromLatin1(layout) != QLatin1String("TUTANAK_ARKA")) {
            EXPECT_TRUE(has(p[0], "105")) << layout;
        }
    }
    const QString back = pages(QStringLiteral("TUTANAK_ARKA"), 11).value(0);
    // The template of its kind, with its keywords filled in, and the signature line under it.
    EXPECT_TRUE(back.contains(QStringLiteral("105 ada 7 parsel"))) << back.left(600).toStdString();
    EXPECT_TRUE(back.contains(QStringLiteral("Kavaklı mevkiinde"))) << back.left(600).toStdString();
    EXPECT_FALSE(back.contains(QStringLiteral("$PARSEL")));
    EXPECT_TRUE(back.contains(minutes::signatureLine().trimmed().left(6)));
    EXPECT_TRUE(pages(QStringLiteral("TUTANAK_DUBLEX"), 11).value(1).contains(QStringLiteral("105 ada 7 parsel")));
    // Nothing is saved by a print.
    EXPECT_EQ(rowsOf11(), 0);
}

TEST_F(MinutesPrint, CommandLineRefusesMinutesWithoutTextOrTemplate)
{
    // Parcel 11 here has no MALIK row.
    c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, TESPIT) "
                                "VALUES (11, 105, 7, 640, 1, 1, 1);"));
    c.close();
    const QString dump = home.file(QStringLiteral("x.txt"));
    // The program's templates: the text is started for the print.
    auto r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                           QStringLiteral("105/7"), QStringLiteral("--back"), QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("105 ada 7 parsel")));
    f.close();
    // A template folder beside the project without the kind's template: refused, nothing written.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Tutanaklar")));
    QFile::remove(dump);
    for (const char* side : {"--front", "--back", "--duplex"}) {
        r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                          QStringLiteral("105/7"), QString::fromLatin1(side), QStringLiteral("--dump"), dump});
        EXPECT_EQ(r.exitCode, 1) << side;
        EXPECT_TRUE(r.err.contains(QStringLiteral("105/7 parselinin kaydedilmiş tutanak metni yok"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("2B_Adına.rtf"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dump)) << side;
    }
    // A saved text prints whatever the folder holds.
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/1"), QStringLiteral("--back"), QStringLiteral("--dump"), dump});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(MinutesPrint, GeneratedAreaPrintsRealMinutes)
{
    c.close();
    const QString generated = home.file(QStringLiteral("uretilen.tkdb"));
    // A generated project must report 40 minutes texts, give every parcel a PARSEL_TUTANAK row,
    // and leave no $PARSEL keyword in any EDINIM text.
    auto r = test::runCli({QStringLiteral("generate"), generated, QStringLiteral("--parcels"), QStringLiteral("40"),
                           QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("40 tutanak metni"))) << r.out.toStdString();
    {
        db::Connection g(generated, db::Connection::Mode::ReadOnly);
        EXPECT_EQ(g.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL p WHERE NOT EXISTS "
                                          "(SELECT 1 FROM PARSEL_TUTANAK t WHERE t.PARSEL_ID = p.ID)"))
                      .toInt(),
                  0);
        EXPECT_EQ(g.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE EDINIM LIKE '%$PARSEL%'")).toInt(), 0);
    }
    const QString dump = home.file(QStringLiteral("g.txt"));
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), generated, QStringLiteral("--parcel"),
                      QStringLiteral("101/1"), QStringLiteral("--back"), QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("101 ada 1 parsel")));
}

TEST_F(MinutesPrint, CommandLineRefusesBadParcelWords)
{
    c.close();
    const QString dump = home.file(QStringLiteral("x.txt"));
    // A parcel that is not written as ada/parcel is refused with exit code 2. An unknown parcel
    // exits 1 with "Parsel bulunamadı", and a valid one prints.
    auto r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                           QStringLiteral("101-1"), QStringLiteral("--dump"), dump});
    EXPECT_EQ(r.exitCode, 2);
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/99"), QStringLiteral("--front"), QStringLiteral("--dump"), dump});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Parsel bulunamadı"))) << r.err.toStdString();
    r = test::runCli({QStringLiteral("print"), QStringLiteral("minutes"), path, QStringLiteral("--parcel"),
                      QStringLiteral("101/1"), QStringLiteral("--back"), QStringLiteral("--dump"), dump});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

} // namespace
