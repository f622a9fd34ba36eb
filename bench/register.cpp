// The large and small register preparations over the reference work area (20,000 generated
// parcels, volumes and pages set by one UPDATE), each against bare prepared inserts of the same
// page rows and owner lines in one transaction, in the same run.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "register/LargeRegister.h"
#include "register/SmallRegister.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using orv::reg::OwnerLine;
using orv::reg::RegisterPage;

// Fixture shared by all four benchmarks: generated parcels, a registration date and consecutive
// volumes and pages set by SQL, then one large-register preparation. The register timings
// therefore start from an already prepared area.
struct Area {
    QTemporaryDir dir;
    QString path;
    Area()
    {
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = orv::db::project::createProject(dir.filePath(QStringLiteral("kutuk")));
        orv::db::Connection c(path);
        orv::NullProgress p;
        orv::sample::generateSample(c, {20000, 1}, p);
        // Every parcel gets as many pages as its owners need after the pages of the parcels before.
        c.execScript(QStringLiteral(
            "UPDATE PARSEL SET TESCIL_TRH = '2024-06-03', CILT = NULL, SAYFA = NULL;"
            "WITH N AS (SELECT P.ID, COALESCE(SUM(CASE WHEN EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) "
            "THEN 1 "
            "ELSE MAX(1, ((SELECT COUNT(*) FROM MALIK M WHERE M.PARSEL_ID = P.ID) + 29) / 30) END) "
            "OVER (ORDER BY P.ADA, P.PARSEL, P.ID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS BEFORE "
            "FROM PARSEL P) "
            "UPDATE PARSEL SET SAYFA = N.BEFORE + 1, CILT = N.BEFORE / 100 + 1 FROM N WHERE N.ID = PARSEL.ID;"));
        // The UPDATE above gives a parcel 1 page if any DAVA row names it, otherwise
        // (owners+29)/30 pages with a minimum of 1, numbered on in ADA, PARSEL, ID order. For
        // example, 61 owners need 90/30 = 3 pages; with 250 pages before, SAYFA is 251 and CILT is
        // 250/100+1 = 3. A failed preparation ends the process via qFatal with the messenger's
        // texts.
        orv::RecordingMessenger yes(true);
        if (!orv::reg::prepareLargeRegister(c, yes, p).ok)
            qFatal("%s", qPrintable(yes.texts().join(QLatin1Char('\n'))));
    }
};

Area& area()
{
    // Built on the first call, outside any timed loop, and shared, so each benchmark sees what the
    // earlier ones wrote.
    static Area a;
    return a;
}

// Flattens a page into 22 values in the exact order of the page INSERT's column list in
// bareInserts. Changing one requires changing the other.
QVariantList pageValues(const RegisterPage& p)
{
    return {p.id,      p.parcelKey, p.cilt, p.sayfa,  p.ada,     p.parsel, p.pafta,  p.yuzolcum,
            p.ha,      p.m,         p.dm,   p.mevkii, p.nitelik, p.nevi,   p.mSayfa, p.mabaat,
            p.linkKey, p.koy,       p.mah,  p.ednTrh, p.edinim,  p.sokak};
}

// The rows and lines, bound and inserted by plain prepared statements in one transaction.
void bareInserts(orv::db::Connection& c, const QString& pageTable, const QString& lineTable,
                 const std::vector<QVariantList>& pages, const std::vector<QVariantList>& lines, int lineColumns,
                 const QString& lineColumnList)
{
    // BEGIN and COMMIT by script wrap both deletes and all inserts in one transaction. Emptying
    // both tables first makes every iteration write onto empty tables.
    c.execScript(QStringLiteral("BEGIN"));
    c.execute(QStringLiteral("DELETE FROM ") + pageTable);
    c.execute(QStringLiteral("DELETE FROM ") + lineTable);
    // The page statement has the same 22 columns for both registers; only the table name varies.
    orv::db::Statement page(
        c, QStringLiteral("INSERT INTO %1 (ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, "
                          "m, dm, MEVKII, NITELIK, NEVI, M_SAYFA, MABAAT, K_PARSEL_ID, KOY, MAH, "
                          "EDN_TRH, EDINIM, SOKAK) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
               .arg(pageTable));
    for (const auto& v : pages) {
        page.bindAll(v);
        page.exec();
        page.reset();
    }
    // lineColumns must equal the number of names in lineColumnList and the number of values in
    // each line row: 16 for the large register, 11 for the small.
    QStringList marks;
    for (int i = 0; i < lineColumns; ++i)
        marks << QStringLiteral("?");
    orv::db::Statement line(
        c,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(lineTable, lineColumnList, marks.join(QLatin1Char(','))));
    for (const auto& v : lines) {
        line.bindAll(v);
        line.exec();
        line.reset();
    }
    c.execScript(QStringLiteral("COMMIT"));
}

void BM_LargeRegister(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    orv::RecordingMessenger yes(true);
    orv::NullProgress p;
    orv::reg::RegisterRunResult r;
    // Each iteration reruns the preparation over the previous result. The counters come from the
    // last of the 3 iterations.
    for (auto _ : state)
        r = orv::reg::prepareLargeRegister(c, yes, p);
    state.counters["pages"] = r.pages;
    state.counters["lines"] = r.lines;
}

void BM_LargeRegisterBareInserts(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    // The plan is read and computed once outside the loop, so this benchmark times only the
    // inserts of the planned pages and lines.
    const auto plan = orv::reg::planLargeRegister(orv::reg::readLargeRegisterInput(c));
    std::vector<QVariantList> pages, lines;
    for (const auto& pg : plan.pages)
        pages.push_back(pageValues(pg));
    for (const auto& l : plan.lines)
        lines.push_back({l.pageKey, l.ad, l.soyad, l.babaad, l.yakinlik, l.pay, l.malik, l.nufKayYer, l.dogumTrh,
                         l.uyruk, l.cinsiyet, l.haneKutuk, l.istGrubu, l.istPay, l.istIlk, l.istSon});
    for (auto _ : state)
        bareInserts(c, QStringLiteral("KUTUK_B"), QStringLiteral("MALIK_B"), pages, lines, 16,
                    QStringLiteral("KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, DOGUM_TRH, UYRUK, "
                                   "CINSIYET, HANEKUTUK, ISTGRUBU, ISTPAY, ISTILK, ISTSON"));
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_SmallRegister(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    orv::RecordingMessenger m;
    orv::NullProgress p;
    orv::reg::RegisterRunResult r;
    for (auto _ : state)
        r = orv::reg::prepareSmallRegister(c, m, p);
    state.counters["pages"] = r.pages;
    state.counters["lines"] = r.lines;
}

void BM_SmallRegisterBareInserts(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    const auto plan = orv::reg::planSmallRegister(orv::reg::readSmallRegisterInput(c));
    std::vector<QVariantList> pages, lines;
    for (const auto& pg : plan.pages)
        pages.push_back(pageValues(pg));
    for (const auto& l : plan.lines)
        lines.push_back({l.pageKey, l.ad, l.soyad, l.babaad, l.yakinlik, l.pay, l.malik, l.istGrubu, l.istPay,
                         l.istIlk.isNull() ? QVariant() : QVariant(l.istIlk.toInt()),
                         l.istSon.isNull() ? QVariant() : QVariant(l.istSon.toInt())});
    for (auto _ : state)
        bareInserts(
            c, QStringLiteral("K_KUTUK"), QStringLiteral("MALIK_K"), pages, lines, 11,
            QStringLiteral("KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, ISTGRUBU, ISTPAY, ISTILK, ISTSON"));
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["lines"] = static_cast<double>(lines.size());
}

} // namespace

// Both large-register benchmarks run before the small ones, all on the shared area. Each
// bare-insert run rewrites the same tables its preparation fills.
BENCHMARK(BM_LargeRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeRegisterBareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmallRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmallRegisterBareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The QCoreApplication exists before the first benchmark builds the area. main returns 0
    // whatever the benchmarks report.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
