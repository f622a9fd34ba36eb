#pragma once
// Printing generated pages on a printer (QPrinter): paper size and orientation from the pages,
// copies, duplex, and the print dialog when the layout asks for it. Printer errors are reported
// here, through the messenger, with their reason (no printer installed, the printer refused the
// job); then the pages are offered as a PDF file instead, when the caller gave a way to save one.

#include "reports/OutputSink.h"

#include <functional>

class QWidget;

namespace orv::gui {

class PrinterSink : public reports::OutputSink {
public:
    explicit PrinterSink(QWidget* dialogParent = nullptr) : m_parent(dialogParent) {}
    bool output(const reports::Document& document, Messenger& messenger) override;
    // Prints to this file as PDF instead of a printer (tests, "print to file").
    void setOutputFile(const QString& path) { m_outputFile = path; }
    // Saves the pages as PDF when printing failed and the user agreed (the preview's own save).
    void setPdfFallback(std::function<void()> save) { m_pdfFallback = std::move(save); }
    // Whether a printer is installed; the system's printer list by default, a stand-in in tests.
    void setPrinterCheck(std::function<bool()> anyPrinter) { m_anyPrinter = std::move(anyPrinter); }

    static QString noPrinterText();
    static QString refusedText(const QString& printerName);
    static QString pdfOfferQuestion();

private:
    bool fail(const QString& reason, Messenger& messenger);

    QWidget* m_parent = nullptr;
    QString m_outputFile;
    std::function<void()> m_pdfFallback;
    std::function<bool()> m_anyPrinter;
};

} // namespace orv::gui
