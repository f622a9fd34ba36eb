#pragma once
// Printing the duplex minutes of many parcels, one print job per parcel: all parcels with a
// saved text, a range of sequence numbers within ticked blocks or over all parcels, or the ticked
// blocks. Only a parcel whose text is one page prints this way; any other is reported ("çok
// sayfalı") and skipped, to be printed singly from the minutes window.
//
// The parcels a command visits are read by SQL (never by narrowing the shared parcel dataset), and
// the "TUTANAK" settings are read once per command and printed as the single print does.

#include "common/AppContext.h"
#include "reports/PageModel.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
}
namespace orv::reports {
class OutputSink;
class Report;
class ReportRegistry;
}

namespace orv::minutes {

inline QString bulkNotice()
{
    return QStringLiteral("Tek Sayfadan Oluşan ve Edinme Sebebi Kaydedilmiş Tüm Tutanaklar Basılacak!!!");
}
inline QString multiPageMessage() { return QStringLiteral("çok sayfalı"); }
inline QString rangeNotWholeMessage() { return QStringLiteral("Başlangıç ve Bitiş Sıra No tam sayı olmalıdır!!!"); }

// One visit of a parcel by a bulk command (a parcel with two page rows may be visited twice).
struct BulkJob {
    qint64 parcelId = 0;
    QString ada;
    QString parsel;
    QString label() const { return ada + QLatin1Char('/') + parsel; }
};

// The block numbers of the project, ascending.
QList<int> blockNumbers(db::Connection& c);

// "Tümünü Yazdır": every PARSEL_TUTANAK row in table order, by its parcel.
std::vector<BulkJob> jobsAllPages(db::Connection& c);
// "Seçile Adalarda Aralık Yazdır": in each block (in the order given) the parcels at positions
// start … end of the block's parcels in block/parcel order (positions from 1). A range past the
// block's end stops at its last parcel; a start beyond it gives nothing.
std::vector<BulkJob> jobsRangeInBlocks(db::Connection& c, const QList<int>& blocks, int start, int end);
// "Tüm Parsellerde Aralık Yazdır": rows start … end of the parcels joined to their page rows (one
// row per page row) in block/parcel order, stopping at the last row.
std::vector<BulkJob> jobsRangeOverAll(db::Connection& c, int start, int end);
// "Seçilen Adaları Yazdır": the page rows of the ticked blocks in block/parcel order; none ticked
// gives nothing.
std::vector<BulkJob> jobsInBlocks(db::Connection& c, const QList<int>& blocks);

// The start and end sequence numbers as typed; nothing when either is not a whole number.
std::optional<std::pair<int, int>> parseRange(const QString& start, const QString& end);

// Where each job goes: a printer, a PDF file per job, or a recorder.
class JobOutput {
public:
    virtual ~JobOutput() = default;
    // False when the job failed (reported by the output) or the user cancelled its print dialog.
    virtual bool print(reports::Report& report, const BulkJob& job, int jobNumber, Messenger& messenger,
                       Progress& progress) = 0;
};

// Hands each job's pages to a sink (printer, recorder).
class SinkJobOutput : public JobOutput {
public:
    explicit SinkJobOutput(reports::OutputSink& sink) : m_sink(sink) {}
    bool print(reports::Report& report, const BulkJob& job, int jobNumber, Messenger& messenger,
               Progress& progress) override;

private:
    reports::OutputSink& m_sink;
};

// Writes each job as "<nnnn>_tutanak_<ada>_<parsel>.pdf" into a folder.
class PdfFolderOutput : public JobOutput {
public:
    explicit PdfFolderOutput(QDir dir) : m_dir(std::move(dir)) {}
    bool print(reports::Report& report, const BulkJob& job, int jobNumber, Messenger& messenger,
               Progress& progress) override;
    const QStringList& written() const { return m_written; }
    static QString fileName(const BulkJob& job, int jobNumber);

private:
    QDir m_dir;
    QStringList m_written;
};

struct BulkResult {
    int printed = 0;
    int multiPage = 0; // reported "çok sayfalı"
    int failed = 0;
    bool cancelled = false;
};

class MinutesPrinter {
public:
    // Reads the "TUTANAK" settings of the program's settings file once; `app` gives the
    // handwritten-statement switch (may be null).
    MinutesPrinter(db::Connection& c, const reports::ReportRegistry& reports, Messenger& messenger, AppContext* app);

    // The settings the jobs print with (tests give their own instead of the file's).
    void setOptions(QMap<QString, QString> options) { m_options = std::move(options); }
    const QMap<QString, QString>& options() const { return m_options; }
    // The duplex turning of the jobs and whether the print dialog is shown for each.
    void setDuplex(reports::Duplex duplex) { m_duplex = duplex; }
    void setShowDialog(bool show) { m_showDialog = show; }
    // Called with "ada/parsel" before each parcel is printed (the status bar).
    void setStatus(std::function<void(const QString&)> status) { m_status = std::move(status); }

    // Prints one parcel as its own job (the forest duplex for a forest parcel); "çok sayfalı" when
    // its text is not one page. True when printed.
    bool printParcel(const BulkJob& job, int jobNumber, JobOutput& output, BulkResult& result, Progress& progress);

    // Every job in order, moving the progress display; its cancel flag stops before the next job.
    BulkResult run(const std::vector<BulkJob>& jobs, JobOutput& output, Progress& progress);

private:
    db::Connection& m_c;
    const reports::ReportRegistry& m_reports;
    Messenger& m_messenger;
    AppContext* m_app = nullptr;
    QMap<QString, QString> m_options;
    reports::Duplex m_duplex = reports::Duplex::ShortEdge;
    bool m_showDialog = false;
    std::function<void(const QString&)> m_status;
};

// Duplex turning of the screen's commands: long edge ("Düşey Çevir") or short edge.
inline reports::Duplex bulkDuplex(bool vertical)
{
    return vertical ? reports::Duplex::LongEdge : reports::Duplex::ShortEdge;
}

} // namespace orv::minutes
