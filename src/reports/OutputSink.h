#pragma once
// Where a generated report goes: the printer (src/gui), a PDF file, or a recorder in tests.
// Errors are reported to the user by the sink itself through the Messenger; callers add nothing.

#include "common/Messenger.h"
#include "reports/PageModel.h"

#include <QString>
#include <vector>

namespace orv::reports {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Outputs every page of the document with its copies and duplex setting; false on failure
    // (already reported) or when the user cancelled the print dialog.
    virtual bool output(const Document& document, Messenger& messenger) = 0;
};

class PdfFileSink : public OutputSink {
public:
    explicit PdfFileSink(QString path) : m_path(std::move(path)) {}
    bool output(const Document& document, Messenger& messenger) override;

private:
    QString m_path;
};

// Keeps what would have been printed, for tests: the layout name, the pages (as their text dump),
// the copies, the duplex setting and whether the print dialog would have been shown.
class RecordingSink : public OutputSink {
public:
    struct Record {
        QString layoutName;
        int pages = 0;
        int copies = 1;
        Duplex duplex = Duplex::None;
        bool dialogShown = false;
        QString dump;
    };
    bool output(const Document& document, Messenger& messenger) override;
    const std::vector<Record>& records() const { return m_records; }
    void setFail(bool fail) { m_fail = fail; }

private:
    std::vector<Record> m_records;
    bool m_fail = false;
};

} // namespace orv::reports
