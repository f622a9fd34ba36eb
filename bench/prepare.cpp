// Preparing an up-to-date project on open (it rewrites every parcel's area texts each time) on a
// 20,000-parcel work area, against one raw UPDATE pass over the same parcel rows in the same run;
// and the compaction and the online backup of the same file.
//
// The work area is made here with a fixed seed (parcels with areas and area texts, persons, owner
// rows with inheritance groups, undocumented rows), or taken from ORVANTA_BENCH_PROJECT.
// Run: build/release/bin/bench_prepare
#include "common/AreaText.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/UnitDM.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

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
        const QString p = workDir().filePath(QStringLiteral("base.tkdb"));
        Connection c(p, Connection::Mode::ReadWriteCreate);
        schema::createSchema(c);
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<double> area(150.0, 60000.0);
        Transaction tx(c);
        Statement parcel(c, QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, Ha, m, dm, NITELIK, TESPIT, EDINIM)"
                                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, 2, 1)"));
        for (int i = 1; i <= kParcels; ++i) {
            const double a = std::round(area(rng) * 100.0) / 100.0;
            const auto t = orv::area::areaTexts(a);
            parcel.bindAll({i, 100 + i / 60, i % 60 + 1, a, t.ha, t.m, t.dm});
            parcel.exec();
            parcel.reset();
        }
        Statement person(c, QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (?1, ?2, ?3, ?4, 'ERKEK')"));
        for (int i = 1; i <= kParcels * 3 / 2; ++i) {
            person.bindAll({i, QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad%1").arg(i % 700), QStringLiteral("Baba%1").arg(i % 300)});
            person.exec();
            person.reset();
        }
        Statement owner(c, QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (?1, ?2, ?3, ?4, ?5)"));
        std::uniform_int_distribution<int> who(1, kParcels * 3 / 2);
        for (int i = 1; i <= kParcels; ++i) {
            const bool joint = i % 5 == 0;
            const int owners = joint ? 4 : 2;
            for (int k = 0; k < owners; ++k) {
                owner.bindAll({i, who(rng), joint ? 2 : 3, joint ? QVariant(5) : QVariant(), joint ? QVariant(1) : QVariant()});
                owner.exec();
                owner.reset();
            }
        }
        Statement undocumented(c, QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (?1, ?2, 1)"));
        for (int i = 1; i <= kParcels; i += 4) {
            undocumented.bindAll({i, who(rng)});
            undocumented.exec();
            undocumented.reset();
        }
        tx.commit();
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
