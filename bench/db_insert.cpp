// Bulk insert of 100,000 rows through the adapter (Connection, Transaction, Statement) against the
// same loop written on the raw SQLite C API, in one run. The adapter's cost over the raw loop is
// the ratio reported by BM_AdapterOverRaw (goal: at most 1.3).
#include "db/Connection.h"
#include "db/Statement.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Every run of either loop writes exactly this many rows, and both benchmarks multiply it by the
// iteration count for their items-per-second figure.
constexpr int kRows = 100000;
// Both paths create this same table in a fresh file under a new temporary directory, so CREATE
// TABLE never meets an existing table and the rows land in identical schemas.
const char* const kCreate = "CREATE TABLE MALIK_T (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARSEL_ID INTEGER, "
                            "KISI_ID INTEGER, AD VARCHAR(100), PAY DOUBLE)";
// ID is left to AUTOINCREMENT; the four placeholders are bound in order 1 to 4 by both loops.
const char* const kInsert = "INSERT INTO MALIK_T (PARSEL_ID, KISI_ID, AD, PAY) VALUES (?, ?, ?, ?)";

// Holds 997 names twice: as QString for the adapter's bindText and as UTF-8 bytes for
// sqlite3_bind_text. Each loop therefore gets its text in the form it takes, with no conversion
// inside the loop.
struct Data {
    std::vector<QString> names;
    std::vector<std::string> utf8;
    Data()
    {
        const QStringList base = {QStringLiteral("Ahmet YILMAZ"), QStringLiteral("Ayşe KAYA"),
                                  QStringLiteral("Şükrü ÇELİK"), QStringLiteral("İsmail ÖZTÜRK"),
                                  QStringLiteral("Gülizar DOĞAN"), QStringLiteral("Hüseyin AĞIR")};
        // Six base names cycle with the index appended; for example, i = 7 gives base[1] plus "
        // 7", that is "Ayşe KAYA 7". Insert row i later uses entry i % 997.
        for (int i = 0; i < 997; ++i) {
            names.push_back(base[i % base.size()] + QStringLiteral(" %1").arg(i));
            utf8.push_back(names.back().toUtf8().toStdString());
        }
    }
};

const Data& data()
{
    // The function-local static is built on the first call and shared by every later run of both
    // loops.
    static const Data d;
    return d;
}

void check(int rc, sqlite3* db)
{
    // sqlite3_step on an INSERT returns SQLITE_DONE on success, so that code passes too; any other
    // code throws with the connection's message and ends the run.
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

double rawInsert(const QString& path)
{
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db);
    // All rows go into one transaction, as the adapter's Transaction does, so only the COMMIT
    // waits for the disk.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr), db);
    const auto& d = data();
    for (int i = 0; i < kRows; ++i) {
        const std::string& name = d.utf8[static_cast<std::size_t>(i) % d.utf8.size()];
        sqlite3_reset(st);
        // Row values: i / 3 puts three rows on each PARSEL_ID, i % 30000 wraps KISI_ID, and PAY
        // cycles 1, 0.5, 0.333…, 0.25. For example, i = 5 gives PARSEL_ID 1, KISI_ID 5 and PAY 1 /
        // (1 + 1) = 0.5.
        sqlite3_bind_int64(st, 1, i / 3);
        sqlite3_bind_int64(st, 2, i % 30000);
        // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the binding never depends
        // on the string after it returns.
        sqlite3_bind_text(st, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, 1.0 / (1 + i % 4));
        check(sqlite3_step(st), db);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    // The measured time spans open, create, all inserts, commit and close, so the whole job is
    // compared with adapterInsert and not just the loop.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double adapterInsert(const QString& path)
{
    using namespace orv::db;
    const auto t0 = std::chrono::steady_clock::now();
    // Each step mirrors rawInsert: open or create, create the table, begin, prepare once, then
    // reset, bind and execute for each row.
    Connection c(path, Connection::Mode::ReadWriteCreate);
    c.execScript(QString::fromLatin1(kCreate));
    // The transaction must be committed explicitly at the end for the rows to be written in one
    // commit, matching the raw loop's COMMIT.
    Transaction tx(c);
    Statement st(c, QString::fromLatin1(kInsert));
    const auto& d = data();
    for (int i = 0; i < kRows; ++i) {
        st.reset();
        st.bindInt64(1, i / 3)
            .bindInt64(2, i % 30000)
            .bindText(3, d.names[static_cast<std::size_t>(i) % d.names.size()])
            .bindDouble(4, 1.0 / (1 + i % 4));
        st.exec();
    }
    tx.commit();
    c.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        // With UseManualTime the reported time is only the returned seconds, so creating and
        // removing the temporary directory stays outside it.
        state.SetIterationTime(rawInsert(dir.filePath(QStringLiteral("raw.db"))));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AdapterInsert(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        state.SetIterationTime(adapterInsert(dir.filePath(QStringLiteral("adapter.tkdb"))));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Returns the process's CPU seconds from POSIX clock_gettime; time spent waiting on the disk or
// for other processes is not counted.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Both loops in the same iteration, alternating, so machine load hits both alike. On a busy
// machine the wall-clock times wait on the disk and other processes; the CPU ratio is the
// adapter's own cost.
void BM_AdapterOverRaw(benchmark::State& state)
{
    double raw = 0, adapter = 0, rawCpu = 0, adapterCpu = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        // c0 and c1 bracket the raw run; the adapter's CPU time runs from c1 to the reading taken
        // after adapterInsert returns.
        double c0 = cpuSeconds();
        raw += rawInsert(dir.filePath(QStringLiteral("raw.db")));
        double c1 = cpuSeconds();
        rawCpu += c1 - c0;
        adapter += adapterInsert(dir.filePath(QStringLiteral("adapter.tkdb")));
        adapterCpu += cpuSeconds() - c1;
    }
    // The ratios divide totals, so the iteration count cancels out. For example, 10 runs totalling
    // 2.0 s raw and 2.4 s adapter give raw_ms 200, adapter_ms 240 and ratio 1.2.
    const auto n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1000.0 * raw / n;
    state.counters["adapter_ms"] = 1000.0 * adapter / n;
    state.counters["ratio"] = adapter / raw;
    state.counters["raw_cpu_ms"] = 1000.0 * rawCpu / n;
    state.counters["adapter_cpu_ms"] = 1000.0 * adapterCpu / n;
    state.counters["cpu_ratio"] = adapterCpu / rawCpu;
}

} // namespace

// Each of the two single benchmarks repeats until it has gathered at least 2 seconds of manually
// reported time.
BENCHMARK(BM_RawInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AdapterInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// This benchmark uses wall-clock timing over a fixed 10 iterations, each of which runs both loops
// once.
BENCHMARK(BM_AdapterOverRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
