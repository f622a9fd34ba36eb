// Preparing an up-to-date project on open (it rewrites every parcel's area texts each time) on a
// 20,000-parcel work area, against one raw UPDATE pass over the same parcel rows in the same run;
// and the compaction and the online backup of the same file.
//
// The work area is the generated sample of `orvanta-cli generate --parcels 20000 --seed 1`, or the
// project named by ORVANTA_BENCH_PROJECT.
// Run: build/release/bin/bench_prepare
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "db/Statement.h"
#include "db/DataModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace orv::db;

namespace {

constexpr int kParcels = 20000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The prepared work area every iteration starts from.
const QString& baseProject()
{
    static const QString path = [] {
        const QByteArray env = qgetenv("ORVANTA_BENCH_PROJECT");
        if (!env.isEmpty())
            return QString::fromLocal8Bit(env);
        // What `orvanta-cli generate OUT --parcels 20000 --seed 1` writes.
        const QString p = project::createProject(workDir().filePath(QStringLiteral("base.tkdb")));
        Connection c(p);
        orv::NullProgress progress;
        orv::sample::generateSample(c, orv::sample::SampleOptions{kParcels, 1}, progress);
        return p;
    }();
    return path;
}

QString freshCopy(const char* name)
{
    const QString p = workDir().filePath(QString::fromLatin1(name));
    QFile::remove(p);
    QFile::copy(baseProject(), p);
    return p;
}

void BM_PrepareUpToDateProject(benchmark::State& state)
{
    baseProject();
    for (auto _ : state) {
        state.PauseTiming();
        const QString p = freshCopy("prepare.tkdb");
        state.ResumeTiming();
        orv::RecordingMessenger messenger;
        orv::NullProgress progress;
        const auto r = ProjectPreparer::prepareFile(p, messenger, progress);
        if (!r.ok) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
    }
    state.counters["parcels"] = kParcels;
}

// The same, with every dataset of the data module opened as its last step (as on start-up).
void BM_PrepareWithDataModule(benchmark::State& state)
{
    baseProject();
    for (auto _ : state) {
        state.PauseTiming();
        const QString p = freshCopy("prepare_dm.tkdb");
        state.ResumeTiming();
        TFrmDm dm;
        dm.connectTo(p);
        orv::RecordingMessenger messenger;
        orv::NullProgress progress;
        PrepareOptions options;
        options.openDatasets = [&dm](QString& reached) {
            const QStringList failures = dm.openAll();
            if (!failures.isEmpty()) {
                reached = failures.first();
                throw DbError(failures.first());
            }
        };
        const auto r = ProjectPreparer(dm.Conn(), messenger, progress).prepare(options);
        if (!r.ok) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
    }
}

// The bound: one UPDATE writing the area texts of every parcel, in one transaction.
void BM_RawUpdatePass(benchmark::State& state)
{
    baseProject();
    for (auto _ : state) {
        state.PauseTiming();
        const QString p = freshCopy("raw.tkdb");
        state.ResumeTiming();
        Connection c(p);
        Transaction tx(c);
        c.execute(QStringLiteral("UPDATE PARSEL SET Ha = Ha || '', m = m || '', dm = dm || '' WHERE YUZOLCUM IS NOT NULL"));
        tx.commit();
    }
}

void BM_Compaction(benchmark::State& state)
{
    baseProject();
    for (auto _ : state) {
        state.PauseTiming();
        const QString p = freshCopy("vacuum.tkdb");
        state.ResumeTiming();
        Connection c(p);
        c.vacuum();
    }
}

void BM_OnlineBackup(benchmark::State& state)
{
    const QString target = workDir().filePath(QStringLiteral("yedek.tkdb"));
    Connection c(baseProject(), Connection::Mode::ReadOnly);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        c.backupTo(target);
    }
}

BENCHMARK(BM_PrepareUpToDateProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdatePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareWithDataModule)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnlineBackup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
