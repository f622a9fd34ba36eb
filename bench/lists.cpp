// The list prints and owner lists on a generated 20,000-parcel work area:
// - "RPBELGESIZ" over every owner to PDF, against the same text runs, rules and boxes drawn
//   straight onto a QPdfWriter (the bound of the drawing work);
// - "Tüm Malikler" and the shared-parcel list read into their grids, against a bare prepared
//   statement stepping over the same rows.
// Prints the ratios after the runs.
#include "app/Registration.h"
#include "reports/ReportRegistry.h"
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "lists/OwnerLists.h"
#include "lists/ReportDispatch.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/PageModel.h"
#include "reports/ReportOutput.h"
#include "reports/TextMeasure.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

using namespace orv;

namespace {

// The registry is filled with every report that registerAllReports adds, built on first use and
// shared by the PDF benchmarks.
const reports::ReportRegistry& benchReports()
{
    static const reports::ReportRegistry registry = [] {
        reports::ReportRegistry r;
        app::registerAllReports(r);
        return r;
    }();
    return registry;
}

QTemporaryDir* g_dir = nullptr;
QString g_project;
// Seconds and counts from each benchmark's last iteration, read by main after all runs; a
// benchmark filtered out leaves its value at 0.
double g_engine = 0, g_raw = 0, g_allGrid = 0, g_allRaw = 0, g_shareGrid = 0, g_shareRaw = 0;
int g_pages = 0, g_allRows = 0, g_shareRows = 0;

// Returns f's wall-clock duration in seconds from steady_clock.
template <class F> double timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RpBelgesizToPdf(benchmark::State& state)
{
    for (auto _ : state) {
        // The connection and helper objects are made outside the timed lambda, so g_engine covers
        // only preparing the report and printing it to PDF.
        db::Connection c(g_project, db::Connection::Mode::ReadOnly);
        RecordingMessenger messenger;
        NullProgress progress;
        AppState s;
        g_engine = timed([&] {
            auto report = lists::prepareReport(benchReports(), c, nullptr, s, QStringLiteral("RPBELGESIZ"));
            reports::printToPdf(*report, QDir::temp().filePath(QStringLiteral("bench_rpbelgesiz.pdf")), messenger, progress);
        });
        // The page count is the progress object's value once printing has finished.
        g_pages = progress.value();
    }
    state.counters["pages"] = g_pages;
}

// The same pages drawn straight with QPainter, from runs generated beforehand.
void BM_RawPdf(benchmark::State& state)
{
    // The document is generated once, outside the loop, so the bare path times only the drawing
    // and the PDF writing.
    reports::Document doc;
    {
        db::Connection c(g_project, db::Connection::Mode::ReadOnly);
        AppState s;
        auto report = lists::prepareReport(benchReports(), c, nullptr, s, QStringLiteral("RPBELGESIZ"));
        reports::generateDocument(*report, doc);
    }
    for (auto _ : state) {
        g_raw = timed([&] {
            // The writer's resolution is set to TextMeasure's dpi so that mmToPx gives the scale
            // the layout was measured in.
            QPdfWriter writer(QDir::temp().filePath(QStringLiteral("bench_rpbelgesiz_raw.pdf")));
            writer.setResolution(int(reports::TextMeasure::dpi));
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            // k is pixels per millimetre; every coordinate and width from the page model, which is
            // in millimetres, is multiplied by it.
            const double k = reports::TextMeasure::mmToPx(1);
            QFont font(QStringLiteral("DejaVu Sans"));
            bool first = true;
            for (const reports::Page& page : doc.pages) {
                // A new page is started before every page but the first, because the writer
                // already opens with one.
                if (!first)
                    writer.newPage();
                first = false;
                for (const reports::LineElement& l : page.lines) {
                    painter.setPen(QPen(Qt::black, l.widthMm * k));
                    painter.drawLine(QPointF(l.from.x() * k, l.from.y() * k), QPointF(l.to.x() * k, l.to.y() * k));
                }
                for (const reports::ShapeElement& s : page.shapes) {
                    painter.setPen(QPen(Qt::black, s.penWidthMm * k));
                    painter.drawRect(QRectF(s.box.left() * k, s.box.top() * k, s.box.width() * k, s.box.height() * k));
                }
                // A zero-width pen is set once before the text runs, because the line and box
                // passes left their own widths on the painter.
                painter.setPen(QPen(Qt::black, 0));
                for (const reports::TextRun& t : page.texts) {
                    font.setPixelSize(int(t.font.sizePt * 10));
                    font.setBold(t.font.bold);
                    painter.setFont(font);
                    // TextDontClip draws text that overflows its box instead of cutting it off.
                    painter.drawText(QRectF(t.box.left() * k, t.box.top() * k, t.box.width() * k, t.box.height() * k),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
                }
            }
        });
    }
    state.counters["pages"] = doc.pageCount();
}

void BM_AllOwnersGrid(benchmark::State& state)
{
    // Only building the grid is timed; the connection is opened once, before the loop.
    db::Connection c(g_project, db::Connection::Mode::ReadOnly);
    for (auto _ : state) {
        g_allGrid = timed([&] { g_allRows = lists::allOwnersGrid(c).rowCount(); });
    }
    state.counters["rows"] = g_allRows;
}

void BM_SharedParcelsGrid(benchmark::State& state)
{
    db::Connection c(g_project, db::Connection::Mode::ReadOnly);
    for (auto _ : state) {
        g_shareGrid = timed([&] { g_shareRows = lists::sharedParcelsGrid(c).rowCount(); });
    }
    state.counters["rows"] = g_shareRows;
}

// A bare prepared statement over the same rows: every column read once as its storage class.
double rawRead(const char* sql)
{
    sqlite3* db = nullptr;
    // The database is opened outside the timed lambda, so only preparing, stepping and finalizing
    // are measured.
    sqlite3_open_v2(g_project.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Plain SQL over the tables (no registered functions or collation), the same joins and rows.
    sqlite3_stmt* st = nullptr;
    double t = timed([&] {
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        long long sum = 0;
        // Asking for each column's byte count makes SQLite produce every value; the sum is kept by
        // DoNotOptimize.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                sum += sqlite3_column_bytes(st, i);
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return t;
}

void BM_RawAllOwners(benchmark::State& state)
{
    // Only the last iteration's seconds stay in g_allRaw for main's ratio.
    for (auto _ : state)
        g_allRaw = rawRead("SELECT K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH, P.ADA, P.PARSEL, KP.ADI, P.YUZOLCUM,"
                           " P.HARCA_ESAS_DEGER, P.HARC_ORANI, P.TUTAR FROM PARSEL P INNER JOIN MALIK M ON P.ID = M.PARSEL_ID"
                           " INNER JOIN KISI K ON M.KISI_ID = K.KISI_ID INNER JOIN KOD_PAY KP ON M.PAY = KP.ID"
                           " ORDER BY K.AD, K.SOYAD, K.BABAAD, P.ADA, P.PARSEL");
}

void BM_RawSharedParcels(benchmark::State& state)
{
    for (auto _ : state)
        g_shareRaw = rawRead("SELECT P.ADA, P.PARSEL, P.PAFTA, KN.ADI, SM.ADI, K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH, KP.ADI,"
                             " P.YUZOLCUM FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
                             " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY"
                             " LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI"
                             " ORDER BY P.ADA, P.PARSEL");
}

// The PDF pair runs once each; the grid and bare-read pairs run three times each, and the last
// run's time is the one printed.
BENCHMARK(BM_RpBelgesizToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllOwnersGrid)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAllOwners)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedParcelsGrid)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSharedParcels)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen before the QGuiApplication exists, so painting and the PDF
    // writer run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // Unlike the temporary directories the other benchmarks use, the home variable here points at
    // the build's binary directory.
    qputenv("ORVANTA_HOME", QByteArray(ORVANTA_BIN_DIR));
    // The project sits in a temporary directory that lives until main returns, so every benchmark
    // reads the same generated file.
    g_project = dir.filePath(QStringLiteral("bench_lists.tkdb"));
    db::project::createProject(g_project);
    {
        db::Connection c(g_project);
        NullProgress progress;
        // A fixed seed makes every run of the program generate the same work area.
        sample::SampleOptions o;
        o.parcels = 20000;
        o.seed = 7;
        sample::generateSample(c, o, progress);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Each ratio falls back to 0 when its bare timing is 0, which happens when that benchmark was
    // not run.
    std::printf("RPBELGESIZ to PDF: %.2f s, %d pages; bare QPdfWriter: %.2f s; ratio %.2f\n", g_engine, g_pages, g_raw,
                g_raw > 0 ? g_engine / g_raw : 0);
    std::printf("Tüm Malikler: %d rows in %.3f s; bare statement %.3f s; ratio %.2f\n", g_allRows, g_allGrid, g_allRaw,
                g_allRaw > 0 ? g_allGrid / g_allRaw : 0);
    std::printf("Hisseli Malikler: %d rows in %.3f s; bare statement %.3f s; ratio %.2f\n", g_shareRows, g_shareGrid, g_shareRaw,
                g_shareRaw > 0 ? g_shareGrid / g_shareRaw : 0);
    benchmark::Shutdown();
    return 0;
}
