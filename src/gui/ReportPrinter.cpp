/*
 * Prints a generated document through a high-resolution QPrinter. Paper size and orientation come
 * from the first page, and copies, duplex and document name come from the document. The print
 * dialog appears only when the document asks for it, and then the chosen page range is painted
 * page by page. Every failure after the empty-document check goes through fail, which reports the
 * reason and may run the PDF fallback. A set output file turns the printer into a PDF writer and
 * skips the installed-printer check.
 */
#include "gui/ReportPrinter.h"

#include "reports/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace orv::gui {

QString PrinterSink::noPrinterText()
{
    return QStringLiteral("Yazıcıya yazdırılamadı: bu bilgisayarda kurulu yazıcı yok.");
}

QString PrinterSink::refusedText(const QString& printerName)
{
    // A blank or whitespace-only name gets the nameless message, so the text never shows an empty
    // pair of quotes.
    if (printerName.trimmed().isEmpty())
        return QStringLiteral("Yazıcıya yazdırılamadı: yazıcı işi kabul etmedi.");
    return QStringLiteral("Yazıcıya yazdırılamadı: \"%1\" yazıcısı işi kabul etmedi.").arg(printerName);
}

QString PrinterSink::pdfOfferQuestion()
{
    return QStringLiteral("Sayfalar yazıcı yerine PDF dosyası olarak kaydedilsin mi?");
}

// Always returns false, so output can return its result directly. The fallback runs only when one
// was set and the messenger's ask answers yes.
bool PrinterSink::fail(const QString& reason, Messenger& messenger)
{
    messenger.error(reason);
    if (m_pdfFallback && messenger.ask(pdfOfferQuestion()))
        m_pdfFallback();
    return false;
}

bool PrinterSink::output(const reports::Document& document, Messenger& messenger)
{
    // An empty document only warns: it does not go through fail, so no PDF is offered.
    if (document.pages.empty()) {
        messenger.warning(QStringLiteral("Yazdırılacak sayfa yok."));
        return false;
    }
    if (m_outputFile.isEmpty()) {
        // The injected check, when set, replaces the system printer list.
        const bool anyPrinter = m_anyPrinter ? m_anyPrinter() : !QPrinterInfo::availablePrinters().isEmpty();
        if (!anyPrinter)
            return fail(noPrinterText(), messenger);
    }
    QPrinter printer(QPrinter::HighResolution);
    const reports::Page& first = document.pages.front();
    const QSizeF paper = reports::paperSizeMm(first);
    // Orientation follows the first page only. A 297×210 mm page gives landscape and a page size
    // of 210×297, so the size is always passed in portrait and the orientation carries the turn.
    const bool landscape = paper.width() > paper.height();
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full page with zero margins puts page coordinates at the paper's corner.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Copy counts below 1 become 1.
    printer.setCopyCount(std::max(1, document.copies));
    switch (document.duplex) {
    case reports::Duplex::None:
        printer.setDuplex(QPrinter::DuplexNone);
        break;
    case reports::Duplex::LongEdge:
        printer.setDuplex(QPrinter::DuplexLongSide);
        break;
    case reports::Duplex::ShortEdge:
        printer.setDuplex(QPrinter::DuplexShortSide);
        break;
    }
    printer.setDocName(document.layoutName);
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
    }
    // The default range is every page; the dialog may narrow it.
    printer.setFromTo(1, document.pageCount());
    if (document.showPrintDialog) {
        QPrintDialog dialog(&printer, m_parent);
        dialog.setMinMax(1, document.pageCount());
        // A cancelled dialog returns false without any message.
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(refusedText(printer.printerName()), messenger);
    // The range is clamped to the document. For example, 0 and 0 with 5 pages gives 1..5, and a
    // "to" of 9 becomes 5.
    int from = printer.fromPage();
    int to = printer.toPage();
    if (from <= 0)
        from = 1;
    if (to <= 0 || to > document.pageCount())
        to = document.pageCount();
    // Dots per inch divided by 25.4 mm per inch; 1200 dpi gives about 47.24 px per mm.
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        // A new page is started only between pages, never before the first. The painter is ended
        // before fail reports the refusal.
        if (i > from && !printer.newPage()) {
            painter.end();
            return fail(refusedText(printer.printerName()), messenger);
        }
        // Page numbers are 1-based and the vector is 0-based.
        reports::paintPageOnPaper(painter, document.pages[size_t(i - 1)], pxPerMm, document.pageCount());
    }
    if (!painter.end())
        return fail(refusedText(printer.printerName()), messenger);
    return true;
}

} // namespace orv::gui
