// The preview window: pages appear while the report generates, navigation and zoom, printing the
// generated pages through a sink, saving as PDF, and cancelling a running generation.
#include "gui/ReportPreview.h"
#include "reports/Layout.h"
#include "reports/OutputSink.h"
#include "reports/Pipeline.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv::reports;
using orv::gui::ReportPreview;

namespace {

// Builds a report whose one table pipeline holds the numbers 1 to rows in column N, with a detail
// band printing N and a page footer carrying the page-of-total system value; copies and duplex are
// set so the print check can see them reach the sink unchanged.
std::unique_ptr<Report> listReport(int rows)
{
    auto r = std::make_unique<Report>(QStringLiteral("LISTE"));
    r->page.copies = 3;
    r->page.duplex = Duplex::LongEdge;
    // The report takes the unique_ptr, and the raw pointer it hands back is what fills the rows
    // and binds the main band and its field.
    auto* p = r->addPipeline(std::make_unique<TablePipeline>(QStringLiteral("p"), QStringList{QStringLiteral("N")}));
    for (int i = 1; i <= rows; ++i)
        p->addRow({i});
    r->main.pipeline = p;
    r->main.setDetail(5).addField(p, QStringLiteral("N"), QRectF(0, 0, 30, 4));
    r->setPageFooter(6).addSystem(SystemValue::PageNofM, QRectF(0, 0, 40, 5));
    return r;
}

// Searches every descendant button for an exact caption match and returns nullptr when none
// matches, so a renamed caption would make the direct click calls below dereference null; the
// first test checks every caption for that reason.
QPushButton* buttonNamed(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(ReportPreview, HasTheTurkishControls)
{
    ReportPreview preview;
    // Captions go through fromUtf8 because they contain non-ASCII Turkish letters written as UTF-8
    // in the source.
    for (const char* caption : {"Yazdır", "Tüm Sayfa", "Sayfa Genişliği", "%100", "İlk Sayfa", "Önceki Sayfa",
                                "Sonraki Sayfa", "Son Sayfa", "PDF Olarak Kaydet", "İptal"})
        EXPECT_NE(buttonNamed(preview, QString::fromUtf8(caption)), nullptr) << caption;
}

TEST(ReportPreview, NavigatesZoomsPrintsAndSaves)
{
    auto report = listReport(200);
    ReportPreview preview;
    preview.resize(800, 600);
    preview.show();
    // generate returns only when the run ends, true when every page was made; the cancelling test
    // shows it returns false otherwise.
    ASSERT_TRUE(preview.generate(*report));
    const int pages = preview.pageCount();
    // At least four pages are needed so first, previous, next and last each land on a different
    // page.
    ASSERT_GE(pages, 4);
    EXPECT_EQ(preview.currentPage(), 1);
    buttonNamed(preview, QStringLiteral("Son Sayfa"))->click();
    EXPECT_EQ(preview.currentPage(), pages);
    buttonNamed(preview, QStringLiteral("Önceki Sayfa"))->click();
    EXPECT_EQ(preview.currentPage(), pages - 1);
    buttonNamed(preview, QStringLiteral("İlk Sayfa"))->click();
    EXPECT_EQ(preview.currentPage(), 1);
    // On page 1 the button used to step back is disabled, not merely a no-op.
    EXPECT_FALSE(buttonNamed(preview, QStringLiteral("Önceki Sayfa"))->isEnabled());
    buttonNamed(preview, QStringLiteral("Sonraki Sayfa"))->click();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.goToPage(3);
    EXPECT_EQ(preview.currentPage(), 3);
    // A page number past the end is clamped to the last page rather than ignored.
    preview.goToPage(999);
    EXPECT_EQ(preview.currentPage(), pages);

    buttonNamed(preview, QStringLiteral("%100"))->click();
    EXPECT_EQ(preview.zoomPercent(), 100);
    preview.setZoomPercent(150);
    EXPECT_EQ(preview.zoomPercent(), 150);
    buttonNamed(preview, QStringLiteral("Tüm Sayfa"))->click();
    const int whole = preview.zoomPercent();
    buttonNamed(preview, QStringLiteral("Sayfa Genişliği"))->click();
    EXPECT_GT(preview.zoomPercent(), whole); // a portrait page is wider at page width than whole

    RecordingSink sink;
    // Printing goes to a recording sink instead of a printer; the sink is passed by address and
    // lives on the stack until the test ends.
    preview.setPrintSink(&sink);
    buttonNamed(preview, QStringLiteral("Yazdır"))->click();
    // One click gives exactly one record, carrying the page count and the copies and duplex set in
    // listReport.
    ASSERT_EQ(sink.records().size(), 1u);
    EXPECT_EQ(sink.records()[0].pages, pages);
    EXPECT_EQ(sink.records()[0].copies, 3);
    EXPECT_EQ(sink.records()[0].duplex, Duplex::LongEdge);
    // The dump holds the first page's footer in quotes, for example "1 / 5" when there are five
    // pages, so the total is known on page 1.
    EXPECT_TRUE(sink.records()[0].dump.contains(QStringLiteral("\"1 / %1\"").arg(pages)));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
    EXPECT_TRUE(preview.savePdf(pdf));
    // A size above 1000 bytes is taken as proof that pages were written, not just an empty file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST(ReportPreview, ShowsTheFirstPageWhileGeneratingAndCancels)
{
    // 20000 rows make generation long enough for the cancel to land while it is still running.
    auto report = listReport(20000);
    ReportPreview preview;
    preview.show();
    int pagesWhenFirstShown = 0;
    // Stores the page count the first time page 1 is shown; expecting 1 proves page 1 appears
    // before any other page exists.
    QObject::connect(&preview, &ReportPreview::pageChanged, &preview, [&](int page) {
        if (page == 1 && pagesWhenFirstShown == 0)
            pagesWhenFirstShown = preview.pageCount();
    });
    // Cancel from the window's own button once generation is under way.
    QTimer::singleShot(0, &preview, [&] {
        // A zero-delay timer can only fire while generate keeps the event loop running, and
        // isGenerating keeps the click from landing after the run has ended.
        for (QPushButton* b : preview.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("İptal") && preview.isGenerating())
                b->click();
    });
    // A cancelled run returns false, keeps the pages already made, leaves the document incomplete
    // and stays on page 1.
    EXPECT_FALSE(preview.generate(*report));
    EXPECT_EQ(pagesWhenFirstShown, 1);
    EXPECT_GE(preview.pageCount(), 1);
    EXPECT_LT(preview.pageCount(), 400); // 20000 rows would make about 400 pages
    EXPECT_FALSE(preview.document().complete);
    EXPECT_EQ(preview.currentPage(), 1);
}

} // namespace
