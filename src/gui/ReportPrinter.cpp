#include "gui/ReportPrinter.h"

#include "reports/PagePainter.h"

#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace orv::gui {

bool PrinterSink::output(const reports::Document& document, Messenger& messenger)
{
    if (document.pages.empty()) {
        messenger.warning(QStringLiteral("Yazdırılacak sayfa yok."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    const reports::Page& first = document.pages.front();
    const bool landscape = first.widthMm > first.heightMm;
    const QSizeF portrait = landscape ? QSizeF(first.heightMm, first.widthMm) : QSizeF(first.widthMm, first.heightMm);
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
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
    printer.setFromTo(1, document.pageCount());
    if (document.showPrintDialog) {
        QPrintDialog dialog(&printer, m_parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        messenger.error(QStringLiteral("Yazıcıya yazdırılamadı: %1").arg(printer.printerName()));
        return false;
    }
    int from = printer.fromPage();
    int to = printer.toPage();
    if (from <= 0)
        from = 1;
    if (to <= 0 || to > document.pageCount())
        to = document.pageCount();
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage()) {
            messenger.error(QStringLiteral("Yazıcıya yazdırılamadı: %1").arg(printer.printerName()));
            painter.end();
            return false;
        }
        reports::paintPage(painter, document.pages[size_t(i - 1)], pxPerMm, document.pageCount());
    }
    if (!painter.end()) {
        messenger.error(QStringLiteral("Yazıcıya yazdırılamadı: %1").arg(printer.printerName()));
        return false;
    }
    return true;
}

void MessageBoxMessenger::info(const QString& text)
{
    QMessageBox::information(m_parent, QStringLiteral("Bilgi"), text);
}

void MessageBoxMessenger::warning(const QString& text)
{
    QMessageBox::warning(m_parent, QStringLiteral("Uyarı"), text);
}

void MessageBoxMessenger::error(const QString& text)
{
    QMessageBox::critical(m_parent, QStringLiteral("Hata"), text);
}

bool MessageBoxMessenger::ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Onay"), question, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace orv::gui
