/*
 * Runs a report to a PDF file, to an output sink or to a text dump without a screen, driving a
 * Progress and reporting problems through a Messenger. printToPdf generates twice: a first pass
 * drops its pages and only yields the page count, then a second pass streams each page into the
 * PDF writer. printToSink and dumpReport instead collect every page into a Document through
 * generateAll and then hand that Document on.
 */
#include "reports/ReportOutput.h"

#include "reports/Layout.h"
#include "reports/OutputSink.h"
#include "reports/PdfWriter.h"

namespace orv::reports {
namespace {

const QString kPreparing = QStringLiteral("Rapor hazırlanıyor...");

// A complete run passes. A cancelled run is only a warning, and any other failure shows the
// result's error; both of these return false.
bool reportFailure(const GenerateResult& r, Messenger& messenger)
{
    if (r.complete)
        return true;
    if (r.cancelled)
        messenger.warning(QStringLiteral("Rapor hazırlanması iptal edildi."));
    else
        messenger.error(r.error);
    return false;
}

class NullConsumer : public PageConsumer {
public:
    void addPage(Page&&, int) override {}
};

} // namespace

bool printToPdf(Report& report, const QString& path, Messenger& messenger, Progress& progress)
{
    ProgressScope scope(progress, kPreparing, 0);
    NullConsumer counter;
    ProgressConsumer countPass(counter, progress);
    GenerateResult first = generate(report, countPass);
    if (!reportFailure(first, messenger))
        return false;
    progress.start(QStringLiteral("PDF yazılıyor..."), first.pages);
    // The page total from the first pass is given to the writer before any page is drawn.
    PdfStreamWriter writer(path, report.name, first.pages);
    if (!writer.isOpen()) {
        messenger.error(writer.error());
        return false;
    }
    ProgressConsumer drawPass(writer, progress);
    GenerateResult second = generate(report, drawPass);
    // finish() runs before the second result is checked, so the writer is closed even on cancel or
    // failure. A generation problem is reported in preference to a write error.
    const bool written = writer.finish();
    if (!reportFailure(second, messenger))
        return false;
    if (!written) {
        messenger.error(writer.error());
        return false;
    }
    return true;
}

namespace {

// Generates every page into doc; false (reported) when cancelled or failed.
bool generateAll(Report& report, Document& doc, Messenger& messenger, Progress& progress)
{
    ProgressScope scope(progress, kPreparing, 0);
    prepareDocument(report, doc);
    DocumentCollector collector(doc);
    ProgressConsumer consumer(collector, progress);
    const GenerateResult r = generate(report, consumer);
    doc.complete = r.complete;
    return reportFailure(r, messenger);
}

} // namespace

bool printToSink(Report& report, OutputSink& sink, Messenger& messenger, Progress& progress)
{
    Document doc;
    return generateAll(report, doc, messenger, progress) && sink.output(doc, messenger);
}

bool dumpReport(Report& report, QString& text, Messenger& messenger, Progress& progress)
{
    Document doc;
    if (!generateAll(report, doc, messenger, progress))
        return false;
    text = dumpDocument(doc);
    return true;
}

} // namespace orv::reports
