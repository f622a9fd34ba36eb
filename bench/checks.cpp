// The checks over the reference work area (20,000 generated parcels), each against the bare SQL
// work that bounds it, in the same run: "Kontrol Listesi" against its seven statements stepped
// through the raw C API, the statistics against their statements, the limit list against its one
// aggregate statement, the gap report against one ordered read of the parcel numbers, and the first
// screen of the unfiltered parcel query (about 60,000 rows).
#include "checks/ConsistencyChecks.h"
#include "checks/LazyQueryModel.h"
#include "checks/ParcelQuery.h"
#include "checks/ProjectStatistics.h"
#include "common/AppState.h"
#include "common/Progress.h"
#include "controls/UndocumentedControl.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct Area {
    QTemporaryDir dir;
    QString path;
    Area()
    {
        // The variable is set to the temporary directory before the project is created and stays
        // set for the rest of the process.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = orv::db::project::createProject(dir.filePath(QStringLiteral("kontrol")));
        orv::db::Connection c(path);
        orv::NullProgress p;
        // Fills the new project with 20,000 generated parcels.
        orv::sample::generateSample(c, {20000, 1}, p);
    }
};

// The function-local static is built on the first call, which each benchmark makes before its
// timed loop, so generation is never measured.
Area& area()
{
    static Area a;
    return a;
}

// Steps a statement to its end reading every column, as cheaply as the C API allows.
long long bareRead(sqlite3* db, const char* sql, double limit = -1)
{
    sqlite3_stmt* st = nullptr;
    // A length of -1 makes SQLite read the SQL up to its terminating NUL.
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A limit of 0 or more is bound to the first parameter; the default -1 binds nothing, for
    // statements without parameters.
    if (limit >= 0)
        sqlite3_bind_double(st, 1, limit);
    long long n = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// Seven statements: duplicated ADA/PARSEL pairs, parcels with no PARSEL_TUTANAK row, parcels with
// no MALIK row, owner rows with zero or missing PAY or VIST_PAY, parcels with zero
// HARCA_ESAS_DEGER, TESPIT 4 parcels whose area differs from the rounded undocumented sums, and
// parcels lacking NITELIK or SOKAK_MEVKI. ROUNDHE is not built into SQLite, so these prepare only
// on a handle that has it registered.
const char* const kCheckStatements[] = {
    "SELECT P.ADA, P.PARSEL FROM PARSEL P INNER JOIN (SELECT ADA, PARSEL FROM PARSEL GROUP BY ADA, PARSEL"
    " HAVING COUNT(*) > 1) D ON D.ADA = P.ADA AND D.PARSEL = P.PARSEL ORDER BY P.ADA, P.PARSEL, P.ID",
    "SELECT P.ADA, P.PARSEL FROM PARSEL P WHERE NOT EXISTS (SELECT 1 FROM PARSEL_TUTANAK T WHERE T.PARSEL_ID = P.ID)"
    " ORDER BY P.ADA, P.PARSEL, P.ID",
    "SELECT P.ADA, P.PARSEL FROM PARSEL P WHERE NOT EXISTS (SELECT 1 FROM MALIK M WHERE M.PARSEL_ID = P.ID)"
    " ORDER BY P.ADA, P.PARSEL, P.ID",
    "SELECT P.ADA, P.PARSEL, K.AD, K.SOYAD, K.BABAAD FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
    " LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID WHERE COALESCE(M.PAY, 0) = 0 OR COALESCE(M.VIST_PAY, 0) = 0"
    " ORDER BY P.ADA, P.PARSEL, M.ID",
    "SELECT P.ADA, P.PARSEL, P.HARCA_ESAS_DEGER FROM PARSEL P WHERE COALESCE(P.HARCA_ESAS_DEGER, 0) = 0"
    " ORDER BY P.ADA, P.PARSEL, P.ID",
    "SELECT P.ADA, P.PARSEL, P.YUZOLCUM, P.BELGESIZ_TOPLAM FROM PARSEL P WHERE P.TESPIT = 4 AND P.BELGESIZ_TOPLAM > 0"
    " AND ROUNDHE(COALESCE(P.YUZOLCUM, 0), 2) <> ROUNDHE(COALESCE(P.BELGESIZ_SULU, 0) + COALESCE(P.BELGESIZ_KURU, 0), 2)"
    " ORDER BY P.ADA, P.PARSEL, P.ID",
    "SELECT P.ADA, P.PARSEL FROM PARSEL P WHERE COALESCE(P.NITELIK, 0) = 0 OR COALESCE(P.SOKAK_MEVKI, 0) = 0"
    " ORDER BY P.ADA, P.PARSEL, P.ID",
};

// The last statement puts parcels by owner count into class 0 (up to 5), 1 (6 to 15) or 2 (more),
// so 7 owners give class 1, and counts TESPIT 1 against the rest per class.
const char* const kStatisticsStatements[] = {
    "SELECT COUNT(DISTINCT ADA) FROM PARSEL",
    "SELECT COUNT(*) FROM (SELECT DISTINCT ADA, PARSEL FROM PARSEL) D",
    "SELECT COALESCE(SUM(YUZOLCUM), 0) FROM PARSEL",
    "SELECT COUNT(*), COALESCE(SUM(P.YUZOLCUM), 0), COALESCE(SUM(P.TUTAR), 0) FROM PARSEL P"
    " WHERE EXISTS (SELECT 1 FROM PARSEL_TUTANAK T WHERE T.PARSEL_ID = P.ID)",
    "SELECT COUNT(DISTINCT KISI_ID) FROM MALIK",
    "SELECT COUNT(DISTINCT DOSYA_NO) FROM DAVA",
    "SELECT COUNT(DISTINCT PARSEL_ID) FROM DAVA",
    "SELECT CASE WHEN O.N <= 5 THEN 0 WHEN O.N <= 15 THEN 1 ELSE 2 END AS SINIF,"
    " SUM(CASE WHEN P.TESPIT = 1 THEN 1 ELSE 0 END), SUM(CASE WHEN P.TESPIT = 1 THEN 0 ELSE 1 END)"
    " FROM (SELECT PARSEL_ID, COUNT(*) AS N FROM MALIK GROUP BY PARSEL_ID) O INNER JOIN PARSEL P ON P.ID = O.PARSEL_ID"
    " GROUP BY SINIF",
};

void BM_CheckList(benchmark::State& state)
{
    // The read-only connection is opened once outside the loop, so only the check itself is timed.
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    orv::NullProgress p;
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::checks::checkListText(c, p));
}

void BM_CheckListBare(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    // One iteration steps all seven statements to their end.
    for (auto _ : state)
        for (const char* sql : kCheckStatements)
            benchmark::DoNotOptimize(bareRead(c.handle(), sql));
}

void BM_Statistics(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::checks::computeStatistics(c));
}

void BM_StatisticsBare(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    for (auto _ : state)
        for (const char* sql : kStatisticsStatements)
            benchmark::DoNotOptimize(bareRead(c.handle(), sql));
}

void BM_LimitList(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    // A default AppState, the same one BM_LimitListBare builds its SQL from.
    orv::AppState app;
    int rows = 0;
    for (auto _ : state)
        rows = orv::controls::limitList(c, app).rowCount();
    // Rows of the last iteration's list, reported as the persons counter.
    state.counters["persons"] = rows;
}

void BM_LimitListBare(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    // The SQL comes from limitListSql, and kUndocumentedLimit is bound as its first parameter
    // through bareRead's limit argument.
    const QByteArray sql = orv::controls::limitListSql(orv::AppState{}).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRead(c.handle(), sql.constData(), orv::controls::kUndocumentedLimit));
}

void BM_GapList(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    orv::NullProgress p;
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::checks::gapListText(c, p));
}

void BM_GapListBareRead(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    // Reads only parcels that have a block number, in ADA, PARSEL order.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bareRead(c.handle(), "SELECT ADA, PARSEL FROM PARSEL WHERE ADA IS NOT NULL ORDER BY ADA, PARSEL"));
}

// The unfiltered parcel query until its first screen of rows is in the model.
void BM_ParcelQueryFirstScreen(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    // An empty filter gives the unfiltered query.
    const orv::checks::SqlWithParams q = orv::checks::parcelQuerySql({});
    int rows = 0;
    for (auto _ : state) {
        // A fresh model each iteration, so every pass times setQuery from the start.
        orv::checks::LazyQueryModel model;
        model.setQuery(c, q.sql, q.params);
        // Recorded for comparison with the full count in BM_ParcelQueryAllRowsBare.
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

// The whole unfiltered query, every row read bare: what a grid that reads all rows first would wait for.
void BM_ParcelQueryAllRowsBare(benchmark::State& state)
{
    orv::db::Connection c(area().path, orv::db::Connection::Mode::ReadOnly);
    const QByteArray sql = orv::checks::parcelQuerySql({}).sql.toUtf8();
    long long rows = 0;
    for (auto _ : state)
        rows = bareRead(c.handle(), sql.constData());
    state.counters["rows"] = static_cast<double>(rows);
}

// Each benchmark is registered next to its bare bound, so each pair sits together in the table.
BENCHMARK(BM_CheckList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckListBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitListBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GapList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GapListBareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParcelQueryFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParcelQueryAllRowsBare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
