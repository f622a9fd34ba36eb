#pragma once
// Running a report to its output without a screen: what the command line and batch prints call.

#include "common/Messenger.h"
#include "common/Progress.h"
#include "reports/Generator.h"

#include <QString>

namespace orv::reports {

class OutputSink;
class Report;

// Passes pages on to another consumer while driving a Progress (value = pages done; its cancel
// flag stops the generation).
class ProgressConsumer : public PageConsumer {
public:
    ProgressConsumer(PageConsumer& target, Progress& progress) : m_target(target), m_progress(progress) {}
    void addPage(Page&& page, int pageNumber) override
    {
        m_target.addPage(std::move(page), pageNumber);
        m_progress.setValue(pageNumber);
    }
    bool cancelRequested() override { return m_progress.cancelled() || m_target.cancelRequested(); }

private:
    PageConsumer& m_target;
    Progress& m_progress;
};

// Writes the report to a PDF file in two passes (count the pages, then draw each page as it is
// made), so memory does not grow with the length of the report. Errors go to the messenger.
bool printToPdf(Report& report, const QString& path, Messenger& messenger, Progress& progress);

// Generates the report and hands the pages to a sink (printer, PDF file, recorder).
bool printToSink(Report& report, OutputSink& sink, Messenger& messenger, Progress& progress);

// The page-model text dump of the whole report.
bool dumpReport(Report& report, QString& text, Messenger& messenger, Progress& progress);

} // namespace orv::reports
