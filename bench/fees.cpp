// The bulk fee over the reference work area (20,000 generated parcels) against one set-based
// UPDATE that computes the same amounts in SQL, in the same run.
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "controls/BulkFees.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

struct Area {
    QTemporaryDir dir;
    QString path;
    Area()
    {
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = orv::db::project::createProject(dir.filePath(QStringLiteral("harc")));
        orv::db::Connection c(path);
        orv::NullProgress p;
        orv::sample::generateSample(c, {20000, 1}, p);
        c.execScript(QStringLiteral("UPDATE PARSEL SET KILITLI = 0, HARC_ORANI = 0, MUAF = 0;"));
        // The generated area reaches the disk before any timing, so the first benchmark's commit
        // does not wait for those writes (it did, whichever of the two ran first).
        ::sync();
    }
};

Area& area()
{
    static Area a;
    return a;
}

void BM_BulkFeeRun(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    orv::AppState app;
    orv::RecordingMessenger m;
    orv::NullProgress p;
    orv::controls::BulkFeeRequest req;
    req.all = true;
    req.unitValue = 10;
    int n = 0;
    for (auto _ : state)
        n = orv::controls::runBulkFee(c, req, app, m, p).computed;
    state.counters["parcels"] = n;
}

// The same amounts for the same parcels, written by SQL alone.
void BM_SetBasedUpdate(benchmark::State& state)
{
    orv::db::Connection c(area().path);
    for (auto _ : state) {
        c.execScript(QStringLiteral("BEGIN"));
        c.execute(QStringLiteral(
            "UPDATE PARSEL SET BIRIM_M2 = 10, HARCA_ESAS_DEGER = ROUNDHE(COALESCE(YUZOLCUM,0) * 10 + COALESCE(BINA_DEGERI,0), 2), "
            "TUTAR = MAX((SELECT MIN_HARC FROM HARC LIMIT 1), ROUNDHE((COALESCE(YUZOLCUM,0) * 10 + COALESCE(BINA_DEGERI,0)) * "
            "(SELECT CASE WHEN COALESCE(PARSEL.TAPULU,0) <> 0 THEN BIL_TAPULUSUZ ELSE BILM_TAPULUSUZ END FROM HARC LIMIT 1) / 1000.0, 2)) "
            "WHERE COALESCE(KILITLI,0) = 0"));
        c.execScript(QStringLiteral("COMMIT"));
    }
}

} // namespace

BENCHMARK(BM_BulkFeeRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetBasedUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
