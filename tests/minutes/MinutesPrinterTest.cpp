// Bulk minutes printing through the print recorder: which parcels each command visits and in what
// order, the ranges (past the end, start beyond the end, end before start), "çok sayfalı" for a
// parcel whose text is not one page, the layout, duplex turning and print dialog of each job, the
// "TUTANAK" settings read once per command, cancelling, and a PDF per job.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "minutes/MinutesPrinter.h"
#include "minutes/MinutesStore.h"
#include "reports/OutputSink.h"
#include "support/ProgramReports.h"
#include "reports/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace orv;
using minutes::BulkJob;

namespace {

struct BulkPrint : ::testing::Test {
    test::TempHome home;
    QString path;
    db::Connection c;
    RecordingMessenger messenger;
    NullProgress progress;
    reports::RecordingSink sink;

    void SetUp() override
    {
        test::ensureGuiApplication();
        path = home.file(QStringLiteral("toplu.tkdb"));
        ASSERT_TRUE(QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        c.open(path);
        // Block 101: parcels 1, 2 (two text pages), 3 (no text) and 10 (numeric order puts it last);
        // block 102: 1 (forest) and 2. No parcel has a title record.
        c.execScript(QStringLiteral(
            "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Ali', 'Yılmaz');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, TESPIT, ORMAN_TUTANAGI, INCELENECEK) VALUES "
            "(1, 101, 1, 100, 1, 1, 1, 0, 1), (2, 101, 2, 100, 1, 1, 1, 0, 1), (3, 101, 3, 100, 1, 1, 1, 0, 1),"
            "(4, 101, 10, 100, 1, 1, 1, 0, 1), (5, 102, 1, 100, 1, 1, 1, 1, 1), (6, 102, 2, 100, 1, 1, 1, 0, 1);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (4, 1, 1), (5, 1, 1), (6, 1, 1);"));
        // Page rows in an order other than block/parcel order.
        for (int id : {6, 4, 1, 5})
            ASSERT_TRUE(minutes::saveMinutesText(c, id, QStringLiteral("Parsel %1 gerekçesi.").arg(id)).ok);
        c.execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (2, 'a', 'a'), (2, 'b', 'b')"));
    }

    static QStringList labels(const std::vector<BulkJob>& jobs)
    {
        QStringList out;
        for (const BulkJob& j : jobs)
            out << j.label();
        return out;
    }

    minutes::BulkResult run(const std::vector<BulkJob>& jobs, minutes::MinutesPrinter& printer)
    {
        minutes::SinkJobOutput output(sink);
        return printer.run(jobs, output, progress);
    }
};

TEST_F(BulkPrint, CommandsVisitTheirParcelsInOrder)
{
    struct Case {
        const char* name;
        std::vector<BulkJob> jobs;
        QStringList expected;
    };
    const Case cases[] = {
        // Table order of the page rows; the two-page parcel is visited twice.
        {"all", minutes::jobsAllPages(c), {"102/2", "101/10", "101/1", "102/1", "101/2", "101/2"}},
        // Positions within each ticked block, in the ticked order; a parcel without text is visited.
        {"range in blocks", minutes::jobsRangeInBlocks(c, {102, 101}, 2, 3), {"102/2", "101/2", "101/3"}},
        // Past the block's end: stops at its last parcel.
        {"range past the end", minutes::jobsRangeInBlocks(c, {101}, 3, 50), {"101/3", "101/10"}},
        // A start beyond the end prints nothing.
        {"start beyond the end", minutes::jobsRangeInBlocks(c, {101}, 5, 9), {}},
        {"end before start", minutes::jobsRangeInBlocks(c, {101}, 3, 2), {}},
        // Over all parcels: one row per page row, block/parcel order.
        {"range over all", minutes::jobsRangeOverAll(c, 2, 4), {"101/2", "101/2", "101/10"}},
        {"over all past the end", minutes::jobsRangeOverAll(c, 5, 999), {"102/1", "102/2"}},
        {"over all start beyond", minutes::jobsRangeOverAll(c, 7, 9), {}},
        {"over all 5 to 4", minutes::jobsRangeOverAll(c, 5, 4), {}},
        {"ticked blocks", minutes::jobsInBlocks(c, {102}), {"102/1", "102/2"}},
        {"no block ticked", minutes::jobsInBlocks(c, {}), {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(labels(k.jobs), k.expected) << k.name;
    EXPECT_EQ(minutes::blockNumbers(c), (QList<int>{101, 102}));
}

TEST_F(BulkPrint, EachParcelIsItsOwnJobAndMultiPageParcelsAreReported)
{
    minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
    QStringList status;
    printer.setStatus([&](const QString& s) { status << s; });
    const minutes::BulkResult r = run(minutes::jobsRangeInBlocks(c, {101, 102}, 1, 10), printer);
    EXPECT_EQ(r.printed, 4);
    EXPECT_EQ(r.multiPage, 2);
    EXPECT_EQ(status, (QStringList{"101/1", "101/2", "101/3", "101/10", "102/1", "102/2"}));
    EXPECT_EQ(messenger.texts(), (QStringList{"çok sayfalı", "çok sayfalı"}));
    ASSERT_EQ(sink.records().size(), 4u);
    const QStringList layouts{"TUTANAK_DUBLEX", "TUTANAK_DUBLEX", "TUTANAK_ORMAN_DUBLEX", "TUTANAK_DUBLEX"};
    for (size_t i = 0; i < sink.records().size(); ++i) {
        const auto& rec = sink.records()[i];
        EXPECT_EQ(rec.layoutName, layouts[int(i)]);
        EXPECT_EQ(rec.duplex, reports::Duplex::ShortEdge);
        EXPECT_FALSE(rec.dialogShown);
        EXPECT_EQ(rec.pages, 2); // front and back of one sheet
    }
    EXPECT_TRUE(sink.records()[0].dump.contains(QStringLiteral("Parsel 1 gerekçesi.")));
    EXPECT_TRUE(sink.records()[1].dump.contains(QStringLiteral("Parsel 4 gerekçesi.")));
}

TEST_F(BulkPrint, DuplexTurningAndDialogFollowTheCommand)
{
    struct Case {
        bool vertical;
        bool dialog;
        reports::Duplex duplex;
    };
    for (const Case k : {Case{false, false, reports::Duplex::ShortEdge}, Case{true, false, reports::Duplex::LongEdge},
                         Case{true, true, reports::Duplex::LongEdge}}) {
        reports::RecordingSink one;
        minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
        printer.setDuplex(minutes::bulkDuplex(k.vertical));
        printer.setShowDialog(k.dialog);
        minutes::SinkJobOutput output(one);
        printer.run(minutes::jobsInBlocks(c, {102}), output, progress);
        ASSERT_EQ(one.records().size(), 2u);
        EXPECT_EQ(one.records()[1].duplex, k.duplex);
        EXPECT_EQ(one.records()[1].dialogShown, k.dialog);
    }
}

TEST_F(BulkPrint, SettingsAreReadOncePerCommandAndPrintAsTheSinglePrint)
{
    // "Senetsiz/Bulunamadı Ekle" on in the settings file: the title column of a parcel without a
    // title record reads "Senetsiz", as in the single print.
    {
        QFile ini(home.file(QStringLiteral("orvanta.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[TUTANAK]\nSENET=1\nELK=1\n");
    }
    minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
    EXPECT_EQ(printer.options().value(QStringLiteral("SENET")), QStringLiteral("1"));
    // Changing the file during the command changes nothing: it was read when the command began.
    QFile::remove(home.file(QStringLiteral("orvanta.INI")));
    run(minutes::jobsInBlocks(c, {102}), printer);
    ASSERT_EQ(sink.records().size(), 2u);
    EXPECT_TRUE(sink.records()[1].dump.contains(QStringLiteral("\"Senetsiz\"")));
    EXPECT_TRUE(sink.records()[1].dump.contains(QStringLiteral("ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR")));

    // Without the setting neither appears.
    reports::RecordingSink plain;
    minutes::MinutesPrinter without(c, test::sharedProgramReports(), messenger, nullptr);
    minutes::SinkJobOutput output(plain);
    without.run(minutes::jobsInBlocks(c, {102}), output, progress);
    ASSERT_EQ(plain.records().size(), 2u);
    EXPECT_FALSE(plain.records()[1].dump.contains(QStringLiteral("\"Senetsiz\"")));
}

TEST_F(BulkPrint, CancelStopsBeforeTheNextJob)
{
    minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
    progress.requestCancel();
    const minutes::BulkResult r = run(minutes::jobsAllPages(c), printer);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(sink.records().empty());
}

TEST_F(BulkPrint, FailedJobIsCountedAndTheRestGoOn)
{
    minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
    sink.setFail(true);
    const minutes::BulkResult r = run(minutes::jobsInBlocks(c, {102}), printer);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(messenger.texts().size(), 2);
}

TEST_F(BulkPrint, PdfFolderGetsOneFilePerJob)
{
    minutes::MinutesPrinter printer(c, test::sharedProgramReports(), messenger, nullptr);
    QDir dir(home.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("pdf")));
    minutes::PdfFolderOutput output(QDir(home.file(QStringLiteral("pdf"))));
    printer.run(minutes::jobsRangeOverAll(c, 1, 3), output, progress);
    EXPECT_EQ(output.written(), (QStringList{"0001_tutanak_101_1.pdf"}));
    EXPECT_EQ(messenger.texts(), (QStringList{"çok sayfalı", "çok sayfalı"}));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("pdf/0001_tutanak_101_1.pdf"))));
}

TEST(BulkRange, StartAndEndMustBeWholeNumbers)
{
    struct Case {
        const char* start;
        const char* end;
        bool ok;
    };
    for (const Case k : {Case{"1", "5", true}, Case{" 3 ", "4", true}, Case{"a", "5", false}, Case{"1", "", false},
                         Case{"1,5", "2", false}, Case{"2", "9x", false}}) {
        const auto r = minutes::parseRange(QString::fromUtf8(k.start), QString::fromUtf8(k.end));
        EXPECT_EQ(r.has_value(), k.ok) << k.start << " " << k.end;
    }
    EXPECT_EQ(minutes::rangeNotWholeMessage(), QStringLiteral("Başlangıç ve Bitiş Sıra No tam sayı olmalıdır!!!"));
}

} // namespace
