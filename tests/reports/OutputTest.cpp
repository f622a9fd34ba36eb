// Output: Turkish text survives into the PDF with its fonts embedded, the recorder sees copies,
// duplex and the print dialog, and a file that cannot be written is reported.
#include "ReportTestSupport.h"

#include "reports/OutputSink.h"
#include "reports/PagePainter.h"
#include "reports/PdfWriter.h"
#include "reports/Pipeline.h"
#include "reports/ReportOutput.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace orv::reports;

namespace {

// Dotted and dotless capitals and the other Turkish letters, which the PDF fonts must encode and
// embed.
const QString kTurkish = QStringLiteral("İĞÜŞÖÇığüşöç");

// Builds an A3 landscape report: two labels of the Turkish text in two font families, and a
// page-N-of-M footer.
std::unique_ptr<Report> turkishReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("TR"));
    r->page.paper = PaperSize::A3;
    r->page.orientation = Orientation::Landscape;
    Band& title = r->setTitle(20);
    title.addLabel(kTurkish, QRectF(0, 0, 120, 8), FontSpec{QStringLiteral("DejaVu Sans"), 12});
    title.addLabel(QStringLiteral("Liberation: ") + kTurkish, QRectF(0, 10, 120, 8),
                   FontSpec{QStringLiteral("Liberation Sans"), 12});
    Band& footer = r->setPageFooter(8);
    footer.addSystem(SystemValue::PageNofM, QRectF(0, 0, 50, 5));
    return r;
}

// Runs a program for at most 60 s and returns only its standard output. A program that fails to
// start yields an empty string.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The test is skipped when the poppler tools are missing. The text, page size and font embedding
// are all checked through them.
TEST(PdfOutput, TurkishTextSurvivesWithEmbeddedFonts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tr.pdf"));
    auto report = turkishReport();
    orv::RecordingMessenger messenger;
    orv::NullProgress progress;
    orv::test::ensureGuiApplication();
    ASSERT_TRUE(printToPdf(*report, path, messenger, progress))
        << messenger.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Exactly two matches, one per label, so each font's Turkish glyphs were extracted intact.
    EXPECT_EQ(text.count(kTurkish), 2) << text.toStdString();
    // Spaces are removed so that the page-N-of-M check does not depend on how the extracted text
    // is spaced.
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("1/1"))) << text.toStdString();
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // A3 landscape is 420 × 297 mm, which at 72/25.4 pt a mm rounds to 1191 × 842 pt.
    EXPECT_TRUE(info.contains(QStringLiteral("1191 x 842 pts (A3)"))) << info.toStdString(); // landscape
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    // mid(2) skips pdffonts' two header lines. Every remaining row must show "yes" in the embedded
    // column.
    for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2))
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
        }
}

// A PDF path inside a missing folder makes printToPdf return false and report exactly one error.
TEST(PdfOutput, UnwritableFileIsReported)
{
    auto report = turkishReport();
    orv::RecordingMessenger messenger;
    orv::NullProgress progress;
    orv::test::ensureGuiApplication();
    EXPECT_FALSE(printToPdf(*report, QStringLiteral("/nonexistent-folder/x.pdf"), messenger, progress));
    ASSERT_EQ(messenger.texts(orv::RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(messenger.texts().first().startsWith(QStringLiteral("PDF dosyası yazılamadı")));
}

// The report is printed twice into one RecordingSink, and each print appends a record. Changing
// copies, duplex and the dialog flag for the second run must leave the first record as it was.
TEST(Sinks, RecorderSeesCopiesDuplexAndDialog)
{
    auto report = turkishReport();
    report->page.copies = 2;
    report->page.duplex = Duplex::LongEdge;
    report->page.showPrintDialog = true;
    RecordingSink sink;
    orv::RecordingMessenger messenger;
    orv::NullProgress progress;
    orv::test::ensureGuiApplication();
    ASSERT_TRUE(printToSink(*report, sink, messenger, progress));
    report->page.copies = 1;
    report->page.duplex = Duplex::ShortEdge;
    report->page.showPrintDialog = false;
    ASSERT_TRUE(printToSink(*report, sink, messenger, progress));
    ASSERT_EQ(sink.records().size(), 2u);
    const auto& a = sink.records()[0];
    EXPECT_EQ(a.layoutName, QStringLiteral("TR"));
    EXPECT_EQ(a.pages, 1);
    EXPECT_EQ(a.copies, 2);
    EXPECT_EQ(a.duplex, Duplex::LongEdge);
    EXPECT_TRUE(a.dialogShown);
    EXPECT_TRUE(a.dump.contains(kTurkish));
    // The dump header gives the page number, the page count and the page size in mm, here A3
    // landscape at 420x297.
    EXPECT_TRUE(a.dump.startsWith(QStringLiteral("== Sayfa 1/1 420x297")));
    const auto& b = sink.records()[1];
    EXPECT_EQ(b.copies, 1);
    EXPECT_EQ(b.duplex, Duplex::ShortEdge);
    EXPECT_FALSE(b.dialogShown);
}

// Progress is cancelled before printing starts. The 500-row report outputs no record and leaves
// exactly one cancellation message.
TEST(Sinks, CancelledGenerationOutputsNothing)
{
    auto report = std::make_unique<Report>(QStringLiteral("LONG"));
    auto* p =
        report->addPipeline(std::make_unique<TablePipeline>(QStringLiteral("p"), QStringList{QStringLiteral("N")}));
    for (int i = 0; i < 500; ++i)
        p->addRow({i});
    report->main.pipeline = p;
    report->main.setDetail(5).addField(p, QStringLiteral("N"), QRectF(0, 0, 20, 4));
    RecordingSink sink;
    orv::RecordingMessenger messenger;
    orv::NullProgress progress;
    progress.requestCancel();
    orv::test::ensureGuiApplication();
    EXPECT_FALSE(printToSink(*report, sink, messenger, progress));
    EXPECT_TRUE(sink.records().empty());
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Rapor hazırlanması iptal edildi.")});
}

// The default page is A4 portrait, 210 mm wide. A3 landscape swaps to 420 × 297. A custom size of
// 350 × 500 is kept as given in portrait.
TEST(PageSetup, PaperSizesAndOrientation)
{
    PageSetup s;
    EXPECT_DOUBLE_EQ(s.widthMm(), 210);
    s.paper = PaperSize::A3;
    s.orientation = Orientation::Landscape;
    EXPECT_DOUBLE_EQ(s.widthMm(), 420);
    EXPECT_DOUBLE_EQ(s.heightMm(), 297);
    s.setCustomSize(350, 500);
    s.orientation = Orientation::Portrait;
    EXPECT_DOUBLE_EQ(s.widthMm(), 350);
    EXPECT_DOUBLE_EQ(s.heightMm(), 500);
}

// A turned page (laid out landscape) goes on upright paper turned to the left: its top-left corner
// lands at the paper's bottom-left corner, and the PDF page is upright.
TEST(PageSetup, TurnedPageGoesOnUprightPaper)
{
    Page page;
    page.widthMm = 297;
    page.heightMm = 210;
    page.turned = true;
    ShapeElement mark;
    mark.box = QRectF(0, 0, 20, 10);
    mark.fill = Qt::black;
    page.shapes.push_back(mark);
    // A turned 297 × 210 page needs upright 210 × 297 paper.
    EXPECT_EQ(paperSizeMm(page), QSizeF(210, 297));

    // 420 × 594 px at 2 px a mm is exactly the 210 × 297 mm paper.
    QImage paper(420, 594, QImage::Format_RGB32); // 2 px a mm
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        paintPageOnPaper(painter, page, 2, 1);
    }
    // The 20 × 10 mm mark turned left becomes 10 mm wide and 20 mm high at x 0..10 mm, y 277..297
    // mm, which is pixels x 0..20, y 554..594. (10, 580) falls inside it, while the top-left and
    // the middle stay white.
    EXPECT_EQ(paper.pixelColor(10, 580), QColor(Qt::black)); // the mark, now at the bottom left
    EXPECT_EQ(paper.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(30, 300), QColor(Qt::white));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dondurulmus.pdf"));
    {
        PdfStreamWriter writer(pdf, QStringLiteral("Deneme"), 1);
        writer.drawPage(page);
        ASSERT_TRUE(writer.finish());
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 595 pt wide is 210 mm, so the turned page is written to an upright A4 MediaBox.
    EXPECT_TRUE(f.readAll().contains("/MediaBox [0 0 595")) << "upright A4";
}

} // namespace
