// The reference work area: `orvanta-cli generate --parcels 20000` — a new project from the
// declaration plus the generated rows, committed to disk.
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_GenerateWorkArea(benchmark::State& state)
{
    const int parcels = static_cast<int>(state.range(0));
    orv::sample::SampleSummary sum;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        qputenv("ORVANTA_HOME", dir.path().toUtf8()); // no template there: built from the declaration
        state.ResumeTiming();
        const QString path = orv::db::project::createProject(dir.filePath(QStringLiteral("alan")));
        orv::db::Connection c(path);
        orv::NullProgress progress;
        sum = orv::sample::generateSample(c, {parcels, 1}, progress);
        c.close();
    }
    state.counters["parcels"] = sum.parcels;
    state.counters["persons"] = sum.persons;
    state.counters["owner_rows"] = sum.owners;
    state.counters["other_rows"] = sum.records;
}

} // namespace

BENCHMARK(BM_GenerateWorkArea)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
