#pragma once
// PDF output of generated pages (QPdfWriter; fonts are embedded as subsets, so Turkish letters
// survive on any reader).

#include "reports/Generator.h"
#include "reports/PageModel.h"

#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

namespace orv::reports {

// Writes all pages of a document; false with a Turkish message when the file cannot be written.
bool writePdf(const Document& document, const QString& path, QString* error = nullptr);

// Draws each page as it is generated and forgets it, so memory stays flat on long reports.
// The page count must be known beforehand (generatePageCount) when the layout prints it.
class PdfStreamWriter : public PageConsumer {
public:
    PdfStreamWriter(QString path, QString title, int pageCount);
    ~PdfStreamWriter() override;
    bool isOpen() const { return m_ok; }
    const QString& error() const { return m_error; }
    void addPage(Page&& page, int) override { drawPage(page); }
    void drawPage(const Page& page);
    // Closes the file; false when writing failed.
    bool finish();

private:
    QString m_path;
    QString m_title;
    int m_pageCount = 0;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_ok = true;
    bool m_started = false;
    QString m_error;
};

} // namespace orv::reports
