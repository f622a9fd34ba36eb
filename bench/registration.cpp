// Registration and register printing over the reference work area (20,000 generated parcels;
// ORV_BENCH_PARCELS overrides), each against the bare work in the same run:
//  - "Cilt/Sayfa No Ver" against one bare prepared UPDATE writing the same numbers (cleared first)
//    in one transaction;
//  - the large left register of every page to PDF against drawing the same texts (page rows and
//    owner lines read by plain queries) straight onto a QPdfWriter. The peak resident memory is
//    reported as a counter.
#include "common/Messenger.h"
#include "common/IniFile.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "register/LargeRegister.h"
#include "register/Registration.h"
#include "register/SampleRegistration.h"
#include "register/layouts/RegisterLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "sample/SampleGenerator.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
// positive value replaces the default. ORV_BENCH_PARCELS=500 gives 500, while 0 or -5 give 20,000.
int parcels()
{
    const int n = qEnvironmentVariableIntValue("ORV_BENCH_PARCELS");
    return n > 0 ? n : 20000;
}

// The work area, built once in a temporary directory and shared by all four benchmarks.
struct Area {
    QTemporaryDir dir;
    QString path;
    Area()
    {
        // Set before the project is created, so every later read of ORVANTA_HOME in the process
        // sees the temporary directory.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = orv::db::project::createProject(dir.filePath(QStringLiteral("tescil")));
        orv::db::Connection c(path);
        orv::NullProgress p;
        orv::sample::generateSample(c, {parcels(), 1}, p);
        // Every KAD_SBT row gets the same fixed date before registration numbers are assigned.
        c.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_KESINL_TRH = '2024-05-02'"));
        orv::reg::assignSampleRegistration(c);
        orv::RecordingMessenger yes(true);
        // Every benchmark needs the prepared large register, so a refusal stops the whole program
        // and prints the collected messages.
        if (!orv::reg::prepareLargeRegister(c, yes, p).ok)
            qFatal("%s", qPrintable(yes.texts().join(QLatin1Char('\n'))));
    }
};

Area& area()
{
    static Area a;
    return a;
}

// Returns the peak resident memory of the whole process so far. On Linux ru_maxrss is in
// kilobytes, so 524,288 gives 512 MB. The figure includes the area build and earlier benchmarks,
// not only the PDF run.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Registration(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    for (auto _ : state) {
        orv::RecordingMessenger yes(true);
        orv::NullProgress p;
        // The same connection is used in every iteration, so each run after the first sees the
        // numbers the previous one wrote.
        const auto r = orv::reg::runRegistration(c, {1, 1, 100}, yes, p);
        if (!r.done)
            state.SkipWithError("registration refused");
    }
}

void BM_RegistrationBareUpdate(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    // The same numbers, planned once outside the timing.
    std::vector<std::tuple<int, int, qint64>> numbers;
    // Read before the loop from the state the registration benchmark left. Rows with no volume are
    // not rewritten.
    c.forEach(QStringLiteral("SELECT CILT, SAYFA, ID FROM PARSEL WHERE CILT IS NOT NULL"), {},
              [&](orv::db::Statement& st) { numbers.emplace_back(st.integer(0), st.integer(1), st.int64(2)); });
    for (auto _ : state) {
        orv::db::Transaction tx(c);
        // Clearing first makes each iteration write every number from NULL, within the same
        // transaction as the updates.
        c.execute(QStringLiteral("UPDATE PARSEL SET CILT = NULL, SAYFA = NULL"));
        orv::db::Statement update(c, QStringLiteral("UPDATE PARSEL SET CILT = ?, SAYFA = ? WHERE ID = ?"));
        for (const auto& [cilt, sayfa, id] : numbers) {
            // Parameters are bound by 1-based position, matching the three placeholders in order.
            update.bindInt64(1, cilt);
            update.bindInt64(2, sayfa);
            update.bindInt64(3, id);
            update.exec();
            update.reset();
        }
        tx.commit();
    }
}

void BM_LargeLeftPdf(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    const QString out = area().dir.filePath(QStringLiteral("sol.pdf"));
    for (auto _ : state) {
        orv::reg::layouts::RegisterLayoutOptions o;
        auto report = orv::reg::layouts::buildRegisterReport(c, o, orv::reg::readRegisterPrintSettings({}));
        orv::RecordingMessenger m;
        orv::NullProgress p;
        // The report is rebuilt and printed in every iteration, so its build time is part of the
        // measurement. The same file is overwritten each time.
        if (!orv::reports::printToPdf(*report, out, m, p))
            state.SkipWithError("pdf failed");
    }
    state.counters["pages"] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM KUTUK_B")).toDouble();
    // Taken after the run, so the figure is the process peak up to and including this benchmark.
    state.counters["peak_MB"] = peakMb();
}

void BM_LargeLeftBarePdf(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    const QString out = area().dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter pdf(out);
        pdf.setPageSize(QPageSize(QSizeF(350, 500), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(10, 15, 0, 10), QPageLayout::Millimeter);
        // At 720 dots per inch one millimetre is 720 / 25.4, about 28.35 device units, which is
        // the factor mm below converts with.
        pdf.setResolution(720);
        QPainter painter(&pdf);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        const double mm = 720 / 25.4;
        orv::db::Statement owners(c, QStringLiteral("SELECT MALIK FROM MALIK_B WHERE KUTUK_ID = ? ORDER BY ID"));
        bool first = true;
        c.forEach(QStringLiteral("SELECT PARSEL_ID, SAYFA, PAFTA, ADA, PARSEL, Ha, m, dm, NITELIK, MEVKII, KOY, MAH, "
                                 "NEVI, MABAAT, EDN_TRH FROM KUTUK_B ORDER BY ID"),
                  {}, [&](orv::db::Statement& st) {
                      // QPdfWriter starts with one page, so a new page is opened before every
                      // register page except the first.
                      if (!first)
                          pdf.newPage();
                      first = false;
                      // Columns 1 to 13 go in one row 30 mm down, 24 mm apart, so column 1 lands
                      // at 34 mm and column 13 at 322 mm. Column 0 only keys the owner query, and
                      // column 14 is written beside each owner.
                      for (int col = 1; col < 14; ++col)
                          painter.drawText(QPointF((10 + col * 24) * mm, 30 * mm), st.text(col));
                      owners.bindInt64(1, st.int64(0));
                      int line = 0;
                      while (owners.step()) {
                          // Owner lines start 140 mm down and are 8 mm apart, so the third owner
                          // is at 156 mm.
                          const double y = (140 + line * 8) * mm;
                          painter.drawText(QPointF(10 * mm, y), owners.text(0));
                          painter.drawText(QPointF(290 * mm, y), st.text(14));
                          ++line;
                      }
                      // Resetting lets the prepared owner query be bound to the next page's
                      // PARSEL_ID.
                      owners.reset();
                  });
        // Ending the painter finishes the PDF file in each iteration.
        painter.end();
    }
}

} // namespace

BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegistrationBareUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeLeftPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargeLeftBarePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Set before QGuiApplication is constructed, because it picks its platform at that point. The
    // offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The area is built before any benchmark runs, so its generation is never timed.
    area();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
