/*
 * Builds lists of BulkJob by SQL for each bulk command and prints them through MinutesPrinter. For
 * each parcel it checks for exactly one PARSEL_TUTANAK row, builds the duplex layout from the
 * report registry with the settings read at construction plus the parcel id, and hands the report
 * to a JobOutput. run moves the progress display by jobs, and printParcel adds each outcome to a
 * shared BulkResult. The two JobOutput classes differ only in where a job goes: an output sink, or
 * one PDF file per job in a folder.
 */
#include "minutes/MinutesPrinter.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "minutes/MinutesSettings.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/OutputSink.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <algorithm>
#include <exception>

namespace orv::minutes {
namespace {

std::vector<BulkJob> jobsOf(db::Connection& c, const QString& sql, const QVariantList& params)
{
    std::vector<BulkJob> out;
    // The first three columns become id, block and parcel, so every query passed here must select
    // them in that order.
    c.forEach(sql, params, [&](db::Statement& s) {
        out.push_back(BulkJob{s.value(0).toLongLong(), s.value(1).toString(), s.value(2).toString()});
    });
    return out;
}

// Rows start … end (from 1) of a list, stopping at its last row.
std::vector<BulkJob> slice(std::vector<BulkJob> rows, int start, int end)
{
    // A start below 1 is treated as 1; with 10 rows, 8–20 gives rows 8–10 and a start of 11 gives
    // nothing.
    start = std::max(start, 1);
    if (end < start || start > int(rows.size()))
        return {};
    end = std::min<int>(end, int(rows.size()));
    return std::vector<BulkJob>(rows.begin() + (start - 1), rows.begin() + end);
}

// One row per page row of each parcel, in block/parcel order.
const char* const kPageRows = "SELECT PARSEL.ID, PARSEL.ADA, PARSEL.PARSEL FROM PARSEL"
                              " INNER JOIN PARSEL_TUTANAK ON PARSEL.ID = PARSEL_TUTANAK.PARSEL_ID";
// rowid as the last key keeps two page rows of one parcel in table order, so that parcel is
// visited once per page row.
const char* const kPageOrder = " ORDER BY PARSEL.ADA, PARSEL.PARSEL, PARSEL.ID, PARSEL_TUTANAK.rowid";

} // namespace

QList<int> blockNumbers(db::Connection& c)
{
    QList<int> out;
    c.forEach(QStringLiteral("SELECT ADA FROM PARSEL WHERE ADA IS NOT NULL GROUP BY ADA ORDER BY ADA"), {},
              [&](db::Statement& s) { out << s.value(0).toInt(); });
    return out;
}

std::vector<BulkJob> jobsAllPages(db::Connection& c)
{
    // Table order of the page rows; a page row whose parcel is gone is passed over.
    return jobsOf(c,
                  QStringLiteral("SELECT PARSEL.ID, PARSEL.ADA, PARSEL.PARSEL FROM PARSEL_TUTANAK"
                                 " INNER JOIN PARSEL ON PARSEL.ID = PARSEL_TUTANAK.PARSEL_ID ORDER BY PARSEL_TUTANAK.rowid"),
                  {});
}

std::vector<BulkJob> jobsRangeInBlocks(db::Connection& c, const QList<int>& blocks, int start, int end)
{
    std::vector<BulkJob> out;
    // A reversed range gives nothing without querying.
    if (end < start)
        return out;
    for (int block : blocks) {
        std::vector<BulkJob> parcels =
            jobsOf(c, QStringLiteral("SELECT ID, ADA, PARSEL FROM PARSEL WHERE ADA = ? ORDER BY ADA, PARSEL, ID"), {block});
        for (BulkJob& j : slice(std::move(parcels), start, end))
            out.push_back(std::move(j));
    }
    return out;
}

std::vector<BulkJob> jobsRangeOverAll(db::Connection& c, int start, int end)
{
    if (end < start)
        return {};
    // Positions are counted over the joined rows, so a parcel with two page rows takes two
    // positions.
    return slice(jobsOf(c, QString::fromLatin1(kPageRows) + QString::fromLatin1(kPageOrder), {}), start, end);
}

std::vector<BulkJob> jobsInBlocks(db::Connection& c, const QList<int>& blocks)
{
    if (blocks.isEmpty())
        return {};
    // One placeholder per block, bound as parameters rather than written into the SQL.
    QStringList marks;
    QVariantList params;
    for (int b : blocks) {
        marks << QStringLiteral("?");
        params << b;
    }
    return jobsOf(c,
                  QString::fromLatin1(kPageRows) + QStringLiteral(" WHERE PARSEL.ADA IN (%1)").arg(marks.join(QLatin1Char(','))) +
                      QString::fromLatin1(kPageOrder),
                  params);
}

std::optional<std::pair<int, int>> parseRange(const QString& start, const QString& end)
{
    bool okStart = false, okEnd = false;
    // Surrounding spaces are allowed; an empty or non-numeric value gives nullopt. A reversed
    // range is not rejected here, but the job functions return nothing for it.
    const int s = start.trimmed().toInt(&okStart);
    const int e = end.trimmed().toInt(&okEnd);
    if (!okStart || !okEnd)
        return std::nullopt;
    return std::make_pair(s, e);
}

bool SinkJobOutput::print(reports::Report& report, const BulkJob&, int, Messenger& messenger, Progress& progress)
{
    return reports::printToSink(report, m_sink, messenger, progress);
}

QString PdfFolderOutput::fileName(const BulkJob& job, int jobNumber)
{
    // The job number is padded to four digits, so job 7 for block 12, parcel 5 is
    // "0007_tutanak_12_5.pdf" and the files sort in print order.
    return QStringLiteral("%1_tutanak_%2_%3.pdf").arg(jobNumber, 4, 10, QLatin1Char('0')).arg(job.ada, job.parsel);
}

bool PdfFolderOutput::print(reports::Report& report, const BulkJob& job, int jobNumber, Messenger& messenger,
                            Progress& progress)
{
    const QString name = fileName(job, jobNumber);
    if (!reports::printToPdf(report, m_dir.filePath(name), messenger, progress))
        return false;
    // Only files that were written are recorded.
    m_written << name;
    return true;
}

MinutesPrinter::MinutesPrinter(db::Connection& c, const reports::ReportRegistry& reports, Messenger& messenger,
                               AppContext* app)
    : m_c(c), m_reports(reports), m_messenger(messenger), m_app(app), m_options(readMinutesSettings().toReportOptions())
{
}

bool MinutesPrinter::printParcel(const BulkJob& job, int jobNumber, JobOutput& output, BulkResult& result,
                                 Progress& progress)
{
    if (m_status)
        m_status(job.label());
    const int pages =
        m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"), {job.parcelId}).toInt();
    // Both zero and several page rows count as multiPage.
    if (pages != 1) {
        m_messenger.warning(multiPageMessage());
        ++result.multiPage;
        return false;
    }
    const reports::ReportRegistry::Entry* entry = m_reports.find(layouts::duplexLayoutName());
    if (!entry) {
        m_messenger.error(QStringLiteral("Dublex tutanak düzeni kayıtlı değil."));
        ++result.failed;
        return false;
    }
    // A copy, so the per-job keys never build up in m_options.
    QMap<QString, QString> options = m_options;
    options.insert(QStringLiteral("SETTINGS_GIVEN"), QStringLiteral("1"));
    options.insert(QStringLiteral("PARCEL"), QString::number(job.parcelId));
    reports::ReportEnv env{m_c, m_app, options};
    // Exceptions from building or printing are caught, so one parcel's error does not stop run.
    try {
        std::unique_ptr<reports::Report> report = entry->build(env);
        report->page.duplex = m_duplex;
        report->page.showPrintDialog = m_showDialog;
        if (!output.print(*report, job, jobNumber, m_messenger, progress)) {
            ++result.failed;
            return false;
        }
    } catch (const std::exception& e) {
        m_messenger.error(QString::fromUtf8(e.what()));
        ++result.failed;
        return false;
    }
    ++result.printed;
    return true;
}

BulkResult MinutesPrinter::run(const std::vector<BulkJob>& jobs, JobOutput& output, Progress& progress)
{
    BulkResult result;
    // Each job's own generation drives the display with its pages; the jobs are counted here.
    NullProgress jobProgress;
    progress.start(QStringLiteral("Tutanaklar yazdırılıyor"), int(jobs.size()));
    int n = 0;
    for (const BulkJob& job : jobs) {
        // Checked before each job, so a cancel takes effect between jobs, never in the middle of
        // one.
        if (progress.cancelled()) {
            result.cancelled = true;
            break;
        }
        // Job numbers start at 1 and count every visited job, skipped ones included, so PDF
        // numbers can have gaps.
        printParcel(job, n + 1, output, result, jobProgress);
        progress.setValue(++n);
    }
    progress.finish();
    return result;
}

} // namespace orv::minutes
