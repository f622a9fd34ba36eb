/*
 * Implements two sinks: the PDF sink relays writePdf's error text to the messenger, and the
 * recording sink stores each document's settings and text dump.
 */
#include "reports/OutputSink.h"

#include "reports/PdfWriter.h"

namespace orv::reports {

bool PdfFileSink::output(const Document& document, Messenger& messenger)
{
    QString error;
    if (!writePdf(document, m_path, &error)) {
        messenger.error(error);
        return false;
    }
    return true;
}

bool RecordingSink::output(const Document& document, Messenger& messenger)
{
    // With setFail(true) nothing is recorded, so tests can exercise the failure path.
    if (m_fail) {
        messenger.error(QStringLiteral("Yazıcıya gönderilemedi."));
        return false;
    }
    m_records.push_back({document.layoutName, document.pageCount(), document.copies, document.duplex,
                         document.showPrintDialog, dumpDocument(document)});
    return true;
}

} // namespace orv::reports
