// Printing without a printer, or to a printer that refuses the job: the message says why, and the
// pages are offered as a PDF file instead.
#include "common/Messenger.h"
#include "gui/ReportPrinter.h"
#include "reports/PageModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;

namespace {

reports::Document onePage()
{
    reports::Document d;
    d.layoutName = QStringLiteral("LISTE");
    reports::Page page;
    page.widthMm = 210;
    page.heightMm = 297;
    d.pages.push_back(page);
    return d;
}

} // namespace

TEST(ReportPrinter, FailureGivesItsReasonAndOffersThePdf)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        bool anyPrinter;
        QString outputFile; // a file that cannot be written stands for a printer refusing the job
        bool answer;
        QString reason;
    } cases[] = {
        {"no printer, save", false, {}, true, gui::PrinterSink::noPrinterText()},
        {"no printer, no", false, {}, false, gui::PrinterSink::noPrinterText()},
        {"refused", true, dir.filePath(QStringLiteral("yok/klasor/x.pdf")), true, gui::PrinterSink::refusedText({})},
    };
    for (const auto& c : cases) {
        RecordingMessenger m;
        m.queueAnswers({c.answer});
        gui::PrinterSink sink;
        sink.setPrinterCheck([&c] { return c.anyPrinter; });
        if (!c.outputFile.isEmpty())
            sink.setOutputFile(c.outputFile);
        int saved = 0;
        sink.setPdfFallback([&saved] { ++saved; });
        EXPECT_FALSE(sink.output(onePage(), m)) << c.what;
        EXPECT_EQ(m.texts(), (QStringList{c.reason, gui::PrinterSink::pdfOfferQuestion()})) << c.what;
        EXPECT_FALSE(c.reason.endsWith(QLatin1Char(':'))) << c.what;
        EXPECT_EQ(saved, c.answer ? 1 : 0) << c.what;
    }
    EXPECT_TRUE(gui::PrinterSink::refusedText(QStringLiteral("Ofis")).contains(QStringLiteral("\"Ofis\"")));

    // Without a way to save, only the reason.
    RecordingMessenger m;
    gui::PrinterSink sink;
    sink.setPrinterCheck([] { return false; });
    EXPECT_FALSE(sink.output(onePage(), m));
    EXPECT_EQ(m.texts(), QStringList{gui::PrinterSink::noPrinterText()});
}
