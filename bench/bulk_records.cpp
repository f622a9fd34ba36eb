// Bulk locality/nature and bulk declaration over a generated work area of 20,000 parcels
// (200 blocks of 100 parcels, four natures, a third of the parcels with a servitude row), against
// the bare UPDATE/INSERT statements run with the raw SQLite API on the same file. Each iteration
// works on a fresh copy of the area, so both sides do the same writes. Ratios are printed after
// the table.

#include "persons/BulkRecords.h"
#include "db/Connection.h"
#include "db/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

using namespace orv::db;
using namespace orv::persons;

namespace {

// 200 blocks of 100 parcels give 20,000 PARSEL rows, numbered block by block, so block b holds IDs
// 100(b−1)+1 to 100b.
constexpr int kBlocks = 200;
constexpr int kPerBlock = 100;
// The bare statements paste this text between single quotes, so it must not itself contain a
// single quote.
const QString kText = QStringLiteral("5403 Sayılı Yasanın 8.maddesine tabidir.");

// Builds the master file once; every iteration works on a fresh copy, so earlier writes never
// change what a later iteration finds.
struct WorkArea {
    QTemporaryDir dir;
    QString master;

    WorkArea()
    {
        master = dir.filePath(QStringLiteral("master.tkdb"));
        Connection c(master, Connection::Mode::ReadWriteCreate);
        schema::createSchema(c);
        Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla'), (2, 'Bağ'), (3, 'Bahçe'), (4, 'Arsa')"));
        c.execute(QStringLiteral("INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) VALUES (1, 'Kışla', 1), (2, 'Dere', 1)"));
        int id = 0;
        for (int b = 1; b <= kBlocks; ++b)
            for (int p = 1; p <= kPerBlock; ++p) {
                ++id;
                // NITELIK cycles 1 to 4 as 1 + id % 4, and YUZOLCUM is (id × 7919) mod 40,000; for
                // id 12 that gives NITELIK 1 and 95,028 mod 40,000 = 15,028.
                c.execute(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, YUZOLCUM) VALUES (?, ?, ?, ?, ?)"),
                          {id, b, p, 1 + id % 4, double((id * 7919) % 40000)});
                // Every third parcel gets a servitude row; odd IDs bind an empty QVariant for
                // BEYANLAR and even IDs a default QString, and the bare UPDATE treats both NULL
                // and '' as blank.
                if (id % 3 == 0)
                    c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, BEYANLAR) VALUES (?, 'Geçit hakkı', ?)"),
                              {id, id % 2 ? QVariant() : QVariant(QString())});
            }
        tx.commit();
    }
    // QFile::copy does not overwrite an existing file, so the previous iteration's copy is removed
    // first.
    QString copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(master, path);
        return path;
    }
};

// The function-local static builds the master on the first call, which the benchmarks make with
// timing paused, so that build is never measured.
WorkArea& area()
{
    static WorkArea a;
    return a;
}

// Each run's adjusted real time by benchmark name, in its reported unit (milliseconds for all
// four), filled by RatioReporter.
std::map<std::string, double> g_ns;


// sqlite3_exec runs each semicolon-separated statement in turn; an error message goes to stderr
// and is freed, and the benchmark carries on.
void execRaw(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", err);
        sqlite3_free(err);
    }
}

void BM_BulkLocality(benchmark::State& state)
{
    BulkLocalityNature run;
    // Odd blocks 1, 3, …, 199: 100 blocks, i.e. 10,000 parcels, set to locality 2 and nature 3.
    for (int b = 1; b <= kBlocks; b += 2)
        run.blocks << b;
    run.locality = 2;
    run.nature = 3;
    for (auto _ : state) {
        // Copying and opening stay outside the timing; the inner scope also closes the connection
        // before timing resumes, so only the apply call is measured.
        state.PauseTiming();
        const QString path = area().copy(QStringLiteral("a.tkdb"));
        {
            Connection c(path);
            state.ResumeTiming();
            benchmark::DoNotOptimize(applyBulkLocalityNature(c, run));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_BareLocality(benchmark::State& state)
{
    std::string in;
    for (int b = 1; b <= kBlocks; b += 2)
        in += (in.empty() ? "" : ",") + std::to_string(b);
    const std::string sql = "BEGIN; UPDATE PARSEL SET SOKAK_MEVKI = 2, NITELIK = 3 WHERE ADA IN (" + in + "); COMMIT;";
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = area().copy(QStringLiteral("b.tkdb"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        execRaw(db, sql.c_str());
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void BM_BulkDeclaration(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = area().copy(QStringLiteral("c.tkdb"));
        {
            Connection c(path);
            state.ResumeTiming();
            // Compared with BM_BareDeclaration, which writes kText to parcels with NITELIK 1 and
            // YUZOLCUM under 20,000 that lack it.
            benchmark::DoNotOptimize(applyBulkDeclaration(c, 1, 20000, kText).inserted);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_BareDeclaration(benchmark::State& state)
{
    const std::string t = kText.toStdString();
    // Parcels with NITELIK 1, YUZOLCUM under 20,000 and no servitude row already holding the text;
    // parcel 12 (15,028) qualifies, parcel 4 (31,676) does not.
    const std::string chosen = "P.NITELIK = 1 AND P.YUZOLCUM < 20000 AND NOT EXISTS (SELECT 1 FROM HAKLAR X WHERE "
                               "X.PARSEL_ID = P.ID AND X.BEYANLAR = '" + t + "')";
    // The UPDATE first fills the lowest-ID blank row of each chosen parcel; those parcels then
    // fail NOT EXISTS, so the INSERT adds rows only for the rest. Running the INSERT first would
    // give every chosen parcel a new row and leave the blank rows untouched.
    const std::string sql = "BEGIN; UPDATE HAKLAR SET BEYANLAR = '" + t +
                            "' WHERE ID IN (SELECT MIN(H.ID) FROM HAKLAR H JOIN PARSEL P ON P.ID = H.PARSEL_ID WHERE "
                            "(H.BEYANLAR IS NULL OR H.BEYANLAR = '') AND " + chosen + " GROUP BY H.PARSEL_ID);"
                            "INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) SELECT P.ID, '" + t + "' FROM PARSEL P WHERE " + chosen +
                            "; COMMIT;";
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = area().copy(QStringLiteral("d.tkdb"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        execRaw(db, sql.c_str());
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Lets the console table print first, then stores each run's time for the ratios main prints
    // afterwards.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            g_ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

BENCHMARK(BM_BulkLocality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLocality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkDeclaration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDeclaration)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [](const char* a, const char* b) {
        // A ratio is printed only when both benchmarks ran, since a filter can leave one out, and
        // the divisor is positive.
        if (g_ns.count(a) && g_ns.count(b) && g_ns[b] > 0)
            std::printf("%s / %s = %.2f\n", a, b, g_ns[a] / g_ns[b]);
    };
    ratio("BM_BulkLocality", "BM_BareLocality");
    ratio("BM_BulkDeclaration", "BM_BareDeclaration");
    benchmark::Shutdown();
    return 0;
}
