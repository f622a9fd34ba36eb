#pragma once
// Printing generated pages on a printer (QPrinter): paper size and orientation from the pages,
// copies, duplex, and the print dialog when the layout asks for it. Printer errors are reported
// here, through the messenger; callers add nothing.

#include "reports/OutputSink.h"

class QWidget;

namespace orv::gui {

class PrinterSink : public reports::OutputSink {
public:
    explicit PrinterSink(QWidget* dialogParent = nullptr) : m_parent(dialogParent) {}
    bool output(const reports::Document& document, Messenger& messenger) override;
    // Prints to this file as PDF instead of a printer (tests, "print to file").
    void setOutputFile(const QString& path) { m_outputFile = path; }

private:
    QWidget* m_parent = nullptr;
    QString m_outputFile;
};

// Shows Messenger texts in message boxes (for screens that have no messenger of their own).
class MessageBoxMessenger : public Messenger {
public:
    explicit MessageBoxMessenger(QWidget* parent) : m_parent(parent) {}
    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& question) override;

private:
    QWidget* m_parent;
};

} // namespace orv::gui
