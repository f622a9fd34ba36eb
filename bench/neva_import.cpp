// The NEVA import over a generated work area of 20,000 parcels (about 62,000 owner slots) written by
// the tests' python3-dbf writer: reading every record of every table against a bare read of the
// files' bytes, and each path ("Aktar", "Kütüğe Aktar") against bare prepared inserts of the same
// rows in one transaction, in the same run.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "import/neva/NevaImport.h"
#include "import/source/DbfFolderSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Passed as the count after --generate to the writer script, so every benchmark in this file reads
// or imports the same generated folder.
constexpr int kParcels = 20000;

// Fixture shared by all benchmarks here: a temporary directory that also serves as ORVANTA_HOME,
// the generated NEVA folder inside it, and an empty project that every import target is copied
// from. ok is true only when the writer script finished with exit code 0; the read and import
// benchmarks skip with an error when it is false.
struct Work {
    QTemporaryDir dir;
    QString folder, emptyProject;
    bool ok = false;
    Work()
    {
        // Set before the project is created, so any code that consults ORVANTA_HOME sees the
        // temporary directory.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        folder = dir.filePath(QStringLiteral("NEVA"));
        QProcess p;
        // The interpreter path is absolute, and the script path is fixed at build time through
        // ORVANTA_SOURCE_DIR.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(ORVANTA_SOURCE_DIR "/tests/import/data/write_neva.py"), folder, QStringLiteral("--generate"),
                 QString::number(kParcels)});
        // waitForFinished(-1) waits with no timeout. If the script fails to start or exits
        // non-zero, ok stays false, but the empty project below is still created.
        ok = p.waitForFinished(-1) && p.exitCode() == 0;
        emptyProject = orv::db::project::createProject(dir.filePath(QStringLiteral("bos")));
    }
    // The earlier file of that name is removed first because QFile::copy does not overwrite an
    // existing target. This way each import starts from an unchanged empty project.
    QString freshProject(const QString& name) const
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(emptyProject, path);
        return path;
    }
};

Work& work()
{
    // Built on the first call and kept until exit. Every benchmark calls work() before its loop,
    // so generating the folder never falls inside timed iterations.
    static Work w;
    return w;
}

void readRecords(benchmark::State& state)
{
    Work& w = work();
    if (!w.ok) {
        state.SkipWithError("NEVA writer failed");
        return;
    }
    // Reset in each iteration, so the counter reports one pass over all tables. It counts fields,
    // row.size() per row, not rows.
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        orv::importer::DbfFolderSource source(w.folder);
        for (const QString& t : source.tableNames())
            source.forEachRow(t, [&](const QVariantList& row) {
                values += row.size();
                return true;
            });
    }
    state.counters["values"] = static_cast<double>(values);
}

// The floor for readRecords: it reads each file in the folder whole and touches every byte, with
// no parsing.
void bareBytes(benchmark::State& state)
{
    Work& w = work();
    qint64 bytes = 0;
    // sum goes to DoNotOptimize after the loop so the byte loop is kept. Unlike bytes, it is not
    // reset per iteration.
    unsigned sum = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& name : QDir(w.folder).entryList(QDir::Files)) {
            QFile f(QDir(w.folder).filePath(name));
            // A file that cannot be opened is skipped and adds nothing to bytes.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = f.readAll();
            for (char c : data)
                sum += static_cast<unsigned char>(c);
            bytes += data.size();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void neva(benchmark::State& state, orv::importer::NevaPath path)
{
    Work& w = work();
    if (!w.ok) {
        state.SkipWithError("NEVA writer failed");
        return;
    }
    orv::importer::NevaResult r;
    for (auto _ : state) {
        // Only the project copy is paused out. The timing covers opening the connection, the
        // import and destroying the connection at the end of the iteration.
        state.PauseTiming();
        const QString target = w.freshProject(QStringLiteral("neva.tkdb"));
        state.ResumeTiming();
        orv::db::Connection c(target);
        orv::RecordingMessenger m(true);
        orv::NullProgress p;
        r = orv::importer::importNevaFolder(c, w.folder, path, m, p);
        if (!r.ok)
            state.SkipWithError(qPrintable(m.texts().join(QLatin1Char('\n'))));
    }
    // These counters come from the last iteration's result, which with Iterations(1) is the single
    // timed run.
    state.counters["owners"] = r.owners;
    state.counters["parcels"] = r.parcels;
    state.counters["rows"] = r.ownerRows;
}

// The rows a path wrote, read once outside the timing, then inserted again by prepared statements
// in one transaction into a fresh copy of the empty project (the copy outside the timing).
void bare(benchmark::State& state, orv::importer::NevaPath path)
{
    Work& w = work();
    // The path is first imported, outside any timing, into done.tkdb so that the exact rows it
    // produces can be read back.
    const QString done = w.freshProject(QStringLiteral("done.tkdb"));
    struct Table {
        QString insert;
        std::vector<QVariantList> rows;
    };
    std::vector<Table> tables;
    {
        orv::db::Connection c(done);
        orv::RecordingMessenger m(true);
        orv::NullProgress p;
        if (!orv::importer::importNevaFolder(c, w.folder, path, m, p).ok) {
            state.SkipWithError("import failed");
            return;
        }
        // The tables read back for each path. They are inserted again in this same order.
        const QStringList names = path == orv::importer::NevaPath::Minutes
                                      ? QStringList{"KISI", "PARSEL", "MALIK", "PARSEL_TUTANAK", "HAKLAR"}
                                      : QStringList{"KUTUK_B", "MALIK_B", "KUTUK_HAKLAR"};
        for (const QString& t : names) {
            Table table;
            QStringList cols;
            for (const auto& col : c.columns(t))
                cols << col.name;
            // One placeholder per column, e.g. 3 columns give two "?," repeats plus a final "?",
            // making "?,?,?".
            table.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(t, cols.join(QLatin1Char(',')),
                                    QStringLiteral("?,").repeated(static_cast<int>(cols.size()) - 1) + QLatin1Char('?'));
            // Each row is copied value by value into a QVariantList, to be bound positionally
            // later.
            c.forEach(QStringLiteral("SELECT * FROM %1").arg(t), {}, [&](orv::db::Statement& st) {
                QVariantList v;
                for (int i = 0; i < st.columnCount(); ++i)
                    v << st.value(i);
                table.rows.push_back(v);
            });
            tables.push_back(std::move(table));
        }
    }
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = w.freshProject(QStringLiteral("bare.tkdb"));
        state.ResumeTiming();
        orv::db::Connection c(target);
        // BEGIN is issued by script so that every insert below commits at once at COMMIT. KISI is
        // emptied inside that same transaction before anything is inserted.
        c.execScript(QStringLiteral("BEGIN; DELETE FROM KISI;"));
        rows = 0;
        for (const Table& t : tables) {
            // One prepared statement per table, reused for each row as bind, execute, reset.
            orv::db::Statement st(c, t.insert);
            for (const auto& v : t.rows) {
                st.bindAll(v);
                st.exec();
                st.reset();
                ++rows;
            }
        }
        c.execScript(QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

// Registration order is the run order: the record read and its byte floor first, then each import
// path followed by its bare-insert counterpart.
BENCHMARK(readRecords)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bareBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
// The captured path is passed as the extra argument, and the second name tags the result, e.g.
// neva/minutes.
BENCHMARK_CAPTURE(neva, minutes, orv::importer::NevaPath::Minutes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bare, minutes, orv::importer::NevaPath::Minutes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(neva, register, orv::importer::NevaPath::Register)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bare, register, orv::importer::NevaPath::Register)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // The QCoreApplication exists before any benchmark runs. main returns 0 even when benchmarks
    // were skipped.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
