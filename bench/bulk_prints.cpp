// Bulk prints on a generated area of 20,000 parcels: the bulk minutes print of 500 parcels to PDF
// (a file per job) against 500 single prints of one parcel in the same run (target ratio ≤ 1.2),
// and every parcel's title deed ("RPTAPU1") to PDF against drawing the same pages straight onto a
// QPdfWriter (target ratio ≤ 1.5). The ratios are printed as counters.

#include "app/Registration.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "minutes/MinutesPrinter.h"
#include "minutes/MinutesStore.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/PagePainter.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "sample/SampleGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orv;

namespace {

constexpr int kJobs = 500;

struct Area {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> c;
    reports::ReportRegistry registry;
};

Area& area()
{
    static std::unique_ptr<Area> a;
    if (!a) {
        a = std::make_unique<Area>();
        const QString path = db::project::createProject(a->dir.filePath(QStringLiteral("alan")));
        a->c = std::make_unique<db::Connection>(path);
        NullProgress progress;
        sample::generateSample(*a->c, {20000, 1}, progress);
        // Minutes texts of one page for the parcels the bulk print visits.
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("Taşınmaz bilirkişi ve tanık beyanlarına göre nizasız ve fasılasız malik sıfatıyla "
                                    "kullanılmaktadır (%1).")
                         .arg(i + 1);
        QVariantList ids;
        a->c->forEach(QStringLiteral("SELECT ID FROM PARSEL ORDER BY ADA, PARSEL LIMIT ?"), {kJobs},
                      [&](db::Statement& s) { ids << s.value(0); });
        for (const QVariant& id : ids)
            minutes::saveMinutesText(*a->c, id, lines.join(QLatin1Char('\n')));
        app::registerAllReports(a->registry);
    }
    return *a;
}

double g_bulkMs = 0, g_singleMs = 0, g_deedMs = 0, g_rawMs = 0;

void BM_BulkMinutes500(benchmark::State& state)
{
    Area& a = area();
    RecordingMessenger messenger;
    NullProgress progress;
    QDir out(a.dir.filePath(QStringLiteral("toplu")));
    out.mkpath(QStringLiteral("."));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        minutes::MinutesPrinter printer(*a.c, a.registry, messenger, nullptr);
        minutes::PdfFolderOutput output(out);
        const minutes::BulkResult r = printer.run(minutes::jobsRangeOverAll(*a.c, 1, kJobs), output, progress);
        g_bulkMs = double(t.elapsed());
        // A parcel whose minutes do not fit one page is reported "çok sayfalı", not printed, as
        // the single print would refuse it too; anything else is a fault.
        if (r.printed + r.multiPage != kJobs || r.failed != 0)
            state.SkipWithError("Toplu baskı eksik");
        state.counters["printed"] = r.printed;
        state.counters["multi_page"] = r.multiPage;
    }
    state.counters["jobs"] = kJobs;
}
BENCHMARK(BM_BulkMinutes500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bound: the single print of one parcel (as "Tutanak Raporu" prints it), 500 times.
void BM_SinglePrint500(benchmark::State& state)
{
    Area& a = area();
    RecordingMessenger messenger;
    NullProgress progress;
    const QVariant id = a.c->scalar(QStringLiteral("SELECT ID FROM PARSEL ORDER BY ADA, PARSEL LIMIT 1"));
    const reports::ReportRegistry::Entry* duplex = a.registry.find(minutes::layouts::duplexLayoutName());
    const QString pdf = a.dir.filePath(QStringLiteral("tek.pdf"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kJobs; ++i) {
            reports::ReportEnv env{*a.c, nullptr, {{QStringLiteral("PARCEL"), id.toString()}}};
            std::unique_ptr<reports::Report> report = duplex->build(env);
            reports::printToPdf(*report, pdf, messenger, progress);
        }
        g_singleMs = double(t.elapsed());
    }
    state.counters["ratio_bulk_vs_single"] = g_singleMs > 0 ? g_bulkMs / g_singleMs : 0;
}
BENCHMARK(BM_SinglePrint500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllDeedsToPdf(benchmark::State& state)
{
    Area& a = area();
    RecordingMessenger messenger;
    NullProgress progress;
    const QString pdf = a.dir.filePath(QStringLiteral("senet.pdf"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        reports::ReportEnv env{*a.c, nullptr, {}};
        std::unique_ptr<reports::Report> report = a.registry.find(QStringLiteral("RPTAPU1"))->build(env);
        if (!reports::printToPdf(*report, pdf, messenger, progress))
            state.SkipWithError("PDF yazılamadı");
        g_deedMs = double(t.elapsed());
    }
}
BENCHMARK(BM_AllDeedsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bound: the same pages, generated beforehand, drawn by QPdfWriter through the page painter.
void BM_RawDeedPages(benchmark::State& state)
{
    Area& a = area();
    reports::ReportEnv env{*a.c, nullptr, {}};
    std::unique_ptr<reports::Report> report = a.registry.find(QStringLiteral("RPTAPU1"))->build(env);
    reports::Document document;
    reports::generateDocument(*report, document);
    const QString pdf = a.dir.filePath(QStringLiteral("ham.pdf"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            reports::paintPage(painter, document.pages[i], double(writer.resolution()) / 25.4, int(document.pages.size()));
        }
        painter.end();
        g_rawMs = double(t.elapsed());
    }
    state.counters["pages"] = double(document.pages.size());
    state.counters["ratio_deeds_vs_raw"] = g_rawMs > 0 ? g_deedMs / g_rawMs : 0;
}
BENCHMARK(BM_RawDeedPages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVANTA_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
