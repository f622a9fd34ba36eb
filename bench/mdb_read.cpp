// Reading an old Access database into a project file, against mdbtools' own mdb-export of the same
// tables in the same run, and against a bare libmdb loop that only fetches every row as text. The
// import reads in a child process (orvanta-cli mdb-read beside this program); the same read in this
// process shows what the isolation costs.
//
// The database is the shared fixture (or the file named by ORVANTA_BENCH_MDB); each iteration
// reads it whole. Run: build/release/bin/bench_mdb_read
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/LegacyMdbReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <glib.h>
#include <mdbtools.h>

#include <vector>

namespace {

QString mdbPath()
{
    const QByteArray env = qgetenv("ORVANTA_BENCH_MDB");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir(QStringLiteral(ORVANTA_SOURCE_DIR)).absoluteFilePath(QStringLiteral("tests/data/mdb/DateTestDatabase.mdb"));
}

QStringList userTables(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void BM_ImportToProjectFile(benchmark::State& state)
{
    const QString source = mdbPath();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.tkdb"));
    qint64 rows = 0;
    for (auto _ : state) {
        orv::RecordingMessenger messenger;
        orv::NullProgress progress;
        orv::db::LegacyMdbImportOptions o;
        o.sourcePath = source;
        o.targetPath = target;
        o.overwrite = true;
        const auto r = orv::db::LegacyMdbReader::importFile(o, messenger, progress);
        if (!r.ok) {
            state.SkipWithError(messenger.texts().join(QLatin1Char(' ')).toStdString().c_str());
            return;
        }
        rows = r.totalRows;
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The child's work alone: the checked read into a new file, no process started.
void BM_CopyInThisProcess(benchmark::State& state)
{
    const QString source = mdbPath();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.tkdb"));
    for (auto _ : state) {
        QFile::remove(target);
        orv::RecordingMessenger messenger;
        orv::NullProgress progress;
        const auto r = orv::db::LegacyMdbReader::copyInto(source, target, messenger, progress);
        if (!r.ok) {
            state.SkipWithError(messenger.texts().join(QLatin1Char(' ')).toStdString().c_str());
            return;
        }
    }
}

void BM_MdbExportProcess(benchmark::State& state)
{
    const QString source = mdbPath();
    const QStringList tables = userTables(source);
    if (tables.isEmpty()) {
        state.SkipWithError("mdb-tables found no table (is mdbtools installed?)");
        return;
    }
    for (auto _ : state) {
        for (const QString& t : tables) {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(QStringLiteral("mdb-export"), {source, t});
            p.waitForFinished(-1);
        }
    }
}

// What mdb-export does inside its process: every column bound as text, every row fetched.
void BM_BareLibmdbFetch(benchmark::State& state)
{
    const QByteArray source = QFile::encodeName(mdbPath());
    for (auto _ : state) {
        MdbHandle* mdb = mdb_open(source.constData(), MDB_NOFLAGS);
        if (!mdb) {
            state.SkipWithError("mdb_open failed");
            return;
        }
        mdb_read_catalog(mdb, MDB_TABLE);
        for (guint i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (!mdb_is_user_table(entry))
                continue;
            MdbTableDef* table = mdb_read_table(entry);
            mdb_read_columns(table);
            std::vector<std::vector<char>> bufs(table->num_cols, std::vector<char>(mdb->bind_size));
            std::vector<int> lens(table->num_cols);
            for (unsigned c = 0; c < table->num_cols; ++c)
                mdb_bind_column(table, static_cast<int>(c) + 1, bufs[c].data(), &lens[c]);
            mdb_rewind_table(table);
            while (mdb_fetch_row(table))
                benchmark::DoNotOptimize(lens.data());
            mdb_free_tabledef(table);
        }
        mdb_close(mdb);
    }
}

BENCHMARK(BM_ImportToProjectFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyInThisProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdbExportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibmdbFetch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
