/*
 * Streams pages into a PDF: the file is probed and the writer opened on construction, each page's
 * paper size is set before it is painted, and painting runs at the measuring resolution. Any
 * failure clears m_ok, records a message and turns later drawPage calls into no-ops; finish ends
 * the painter and reports the result.
 */
#include "reports/PdfWriter.h"

#include "reports/PagePainter.h"
#include "reports/TextMeasure.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace orv::reports {
namespace {

QPageSize pageSizeOf(const Page& page)
{
    // ExactMatch keeps the custom millimetre size instead of snapping to a nearby standard paper.
    return QPageSize(paperSizeMm(page), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("PDF dosyası yazılamadı: %1").arg(QFileInfo(path).absoluteFilePath());
}

} // namespace

PdfStreamWriter::PdfStreamWriter(QString path, QString title, int pageCount)
    : m_path(std::move(path)), m_title(std::move(title)), m_pageCount(pageCount)
{
    // QPdfWriter does not say when its file cannot be created; try it first.
    QFile probe(m_path);
    if (!probe.open(QIODevice::WriteOnly)) {
        m_ok = false;
        m_error = cannotWrite(m_path);
        return;
    }
    probe.close();
    m_writer = std::make_unique<QPdfWriter>(m_path);
    m_writer->setResolution(int(TextMeasure::dpi));
    m_writer->setTitle(m_title);
    m_writer->setCreator(QStringLiteral("Orvanta"));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
}

PdfStreamWriter::~PdfStreamWriter()
{
    finish();
}

void PdfStreamWriter::drawPage(const Page& page)
{
    if (!m_ok)
        return;
    m_writer->setPageSize(pageSizeOf(page));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page takes the size set before begin(); later pages need newPage(), which uses the
    // size set just above.
    if (!m_started) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_ok = false;
            m_error = cannotWrite(m_path);
            return;
        }
        m_started = true;
    } else if (!m_writer->newPage()) {
        m_ok = false;
        m_error = cannotWrite(m_path);
        return;
    }
    paintPageOnPaper(*m_painter, page, TextMeasure::mmToPx(1), m_pageCount);
}

bool PdfStreamWriter::finish()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    // Runs only when nothing was drawn and no error occurred; since the writer is reset
    // afterwards, the destructor's second finish() call skips this.
    if (m_writer && !m_started && m_ok) {
        // A report without pages still gives a valid (one blank page) file.
        QPainter p;
        p.begin(m_writer.get());
        p.end();
    }
    m_writer.reset();
    return m_ok;
}

bool writePdf(const Document& document, const QString& path, QString* error)
{
    PdfStreamWriter writer(path, document.layoutName, document.pageCount());
    // Stops at the first failed page; the message is then read after finish().
    for (size_t i = 0; i < document.pages.size() && writer.isOpen(); ++i) {
        writer.drawPage(document.pages[i]);
    }
    const bool ok = writer.finish();
    if (!ok && error)
        *error = writer.error();
    return ok;
}

} // namespace orv::reports
