// The posting over the reference work area (20,000 generated parcels, about 60,000 owners):
// - the posting build (ASKI and SHB, clean-up included) against a bare INSERT … SELECT that writes
//   as many posting rows and SHB rows in the same run (target ratio <= 3);
// - the posting list ASKI_DAR to PDF against the same text runs and rules drawn straight onto a
//   QPdfWriter (target ratio <= 1.5).
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "posting/PostingBuilder.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/PageModel.h"
#include "reports/ReportOutput.h"
#include "app/Registration.h"
#include "reports/ReportRegistry.h"
#include "reports/TextMeasure.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace orv;

namespace {

// Reference work area built once: a new project in a temporary directory, filled by the sample
// generator with 20,000 parcels.
struct Area {
    QTemporaryDir dir;
    QString path;
    Area()
    {
        // Set before createProject, so code consulting ORVANTA_HOME sees the temporary directory.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = db::project::createProject(dir.filePath(QStringLiteral("aski")));
        db::Connection c(path);
        NullProgress p;
        sample::generateSample(c, {20000, 1}, p);
    }
};

Area& area()
{
    // Built on first use by whichever benchmark runs first. All four benchmarks open this same
    // file, so each one sees whatever the earlier ones wrote.
    static Area a;
    return a;
}

// Wall-clock seconds of one call, measured with the steady clock apart from the framework's timer,
// so main can print ratios after the run.
template <class F> double timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Filled by the benchmarks and read by main after RunSpecifiedBenchmarks. Each holds the value
// from its benchmark's last iteration, and a timing left at 0 means that benchmark did not run.
double g_build = 0, g_bare = 0, g_pdf = 0, g_raw = 0;
int g_rows = 0, g_bareRows = 0, g_pages = 0;

void BM_PostingBuild(benchmark::State& state)
{
    db::Connection c(area().path);
    AppState app;
    RecordingMessenger m(true);
    NullProgress p;
    for (auto _ : state)
        g_build = timed([&] { g_rows = posting::PostingBuilder(c, app, m, p).build(posting::PostingMode::Ordinary).rows; });
    state.counters["rows"] = g_rows;
}

// As many rows written by SQL alone: the parcels joined with the owners of the flagged ones.
void BM_BareInsertSelect(benchmark::State& state)
{
    db::Connection c(area().path);
    for (auto _ : state) {
        g_bare = timed([&] {
            // Both deletes and both inserts share one transaction committed at the end, so the
            // commit is inside the measured time.
            db::Transaction tx(c);
            c.execute(QStringLiteral("DELETE FROM ASKI_ORMAN"));
            c.execute(QStringLiteral("DELETE FROM SHB"));
            // One SHB row per parcel, all with the same fixed value.
            c.execute(QStringLiteral("INSERT INTO SHB (PARSEL_ID, SHB) SELECT ID, '   ' FROM PARSEL"));
            // The number execute returns is kept as the bare row count. The LEFT JOIN keeps every
            // parcel: a parcel whose INCELENECEK is 0 or null matches no owner and gives one row
            // with null owner fields. A flagged parcel gives one row per MALIK row, e.g. 3 owners
            // give 3 rows, and COALESCE supplies the fixed AD when no KISI row matches.
            g_bareRows = c.execute(QStringLiteral(
                "INSERT INTO ASKI_ORMAN (KISI_ID, PARSEL_ID, AD, SOYAD, BABAAD, PAY, MEVKII, PAFTA, ADA, PARSEL, NITELIK,"
                " YUZOLCUM, Ha, m, dm, TESPIT, EDINIM, BELGESIZ_TOPLAM, TUTANAK_HAZ_TRH, TUTAR, HARC_ORANI,"
                " HARCA_ESAS_DEGER, ILAN_ONC_ITIRAZ, DUSUNCELER, SAYFA, CILT)"
                " SELECT M.KISI_ID, P.ID, COALESCE(K.AD, 'MALİYE HAZİNESİ'), K.SOYAD, K.BABAAD, KP.ADI, SM.ADI, P.PAFTA,"
                " P.ADA, P.PARSEL, KN.ADI, P.YUZOLCUM, P.Ha, P.m, P.dm, KT.ADI, KE.ADI, P.BELGESIZ_TOPLAM,"
                " P.TUTANAK_HAZ_TRH, P.TUTAR, P.HARC_ORANI, P.HARCA_ESAS_DEGER, P.ILAN_ONC_ITIRAZ, P.DUSUNCELER,"
                " P.SAYFA, P.CILT FROM PARSEL P LEFT JOIN MALIK M ON M.PARSEL_ID = P.ID AND COALESCE(P.INCELENECEK, 0) <> 0"
                " LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY"
                " LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK"
                " LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT LEFT JOIN KOD_EDINIM KE ON KE.ID = P.EDINIM"
                " ORDER BY P.ADA, P.PARSEL, P.ID, M.ID"));
            tx.commit();
        });
    }
    state.counters["rows"] = g_bareRows;
}

// Builds the ASKI_DAR report over the connection with TABLE set to ASKI. The registry of all
// reports is filled once, on the first call, by the lambda initialiser and reused afterwards.
std::unique_ptr<reports::Report> postingList(db::Connection& c)
{
    reports::ReportEnv env{c, nullptr, {{QStringLiteral("TABLE"), QStringLiteral("ASKI")}}};
    static const reports::ReportRegistry registry = [] {
        reports::ReportRegistry r;
        app::registerAllReports(r);
        return r;
    }();
    return registry.find(QStringLiteral("ASKI_DAR"))->build(env);
}

void BM_PostingListToPdf(benchmark::State& state)
{
    db::Connection c(area().path);
    for (auto _ : state) {
        // The report is built in each iteration but outside timed(), so g_pdf covers printing
        // alone. The framework's own time includes both.
        auto report = postingList(c);
        RecordingMessenger m;
        NullProgress p;
        g_pdf = timed([&] { reports::printToPdf(*report, QDir::temp().filePath(QStringLiteral("bench_aski.pdf")), m, p); });
        // The page count is taken from the progress object's value after printing.
        g_pages = p.value();
    }
    state.counters["pages"] = g_pages;
}

// The bound: the runs, rules, frames and pictures of the same pages drawn straight with QPainter.
void BM_RawQPainterPdf(benchmark::State& state)
{
    db::Connection c(area().path);
    auto report = postingList(c);
    reports::Document doc;
    // The page document is generated once before the loop, so only the drawing is timed.
    reports::generateDocument(*report, doc);
    for (auto _ : state) {
        g_raw = timed([&] {
            QPdfWriter writer(QDir::temp().filePath(QStringLiteral("bench_aski_raw.pdf")));
            // The resolution is set to TextMeasure::dpi, and k = mmToPx(1) scales every millimetre
            // coordinate and width of the generated pages into device units.
            writer.setResolution(int(reports::TextMeasure::dpi));
            // A3 landscape with zero margins, so page coordinates map onto the sheet with no
            // offset.
            writer.setPageSize(QPageSize(QPageSize::A3));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            const double k = reports::TextMeasure::mmToPx(1);
            QFont font(QStringLiteral("DejaVu Sans"));
            bool first = true;
            for (const reports::Page& page : doc.pages) {
                // A new page is started only between pages, because the writer already starts on
                // its first page.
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
                for (const reports::ImageElement& i : page.images)
                    painter.drawImage(QRectF(i.box.left() * k, i.box.top() * k, i.box.width() * k, i.box.height() * k), i.image);
                // A cosmetic pen (width 0) for all text runs.
                painter.setPen(QPen(Qt::black, 0));
                for (const reports::TextRun& t : page.texts) {
                    font.setPixelSize(int(t.font.sizePt * 10));
                    font.setBold(t.font.bold);
                    painter.setFont(font);
                    const QRectF box(t.box.left() * k, t.box.top() * k, t.box.width() * k, t.box.height() * k);
                    // Each run's text goes through resolveText with the document's total page
                    // count. TextDontClip lets text extend past its box.
                    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                                     reports::resolveText(t.text, doc.pageCount()));
                }
            }
        });
    }
    state.counters["pages"] = doc.pageCount();
}

// Run order matters: the build runs before the bare insert, which deletes and refills ASKI_ORMAN
// and SHB in the shared file, and both run before the PDF benchmarks read the area.
BENCHMARK(BM_PostingBuild)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PostingListToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawQPainterPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A line is printed only when its denominator benchmark ran and recorded a time. For example,
    // a build of 6.0 s against a bare run of 2.0 s prints ratio 3.00, exactly at the target.
    if (g_bare > 0)
        std::printf("posting build %.2f s for %d rows, bare INSERT ... SELECT %.2f s for %d rows, ratio %.2f (target <= 3)\n",
                    g_build, g_rows, g_bare, g_bareRows, g_build / g_bare);
    if (g_raw > 0)
        std::printf("posting list to PDF %.2f s for %d pages, raw QPainter %.2f s, ratio %.2f (target <= 1.5)\n", g_pdf,
                    g_pages, g_raw, g_pdf / g_raw);
    return 0;
}
