// Grid export of an owner list of a whole work area (60,000 rows, 8 columns) to each format; the
// person list ("kisi") of a generated 60,000-parcel work area exported as the command line does
// (read in Turkish name order, then written) against a plain ordered read of the same rows into a
// CSV file with the SQLite C API; and the parcel list import of 20,000 parcels (read, stage,
// transfer) against the bare inserts and the bare updates that bound its two modes.
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/ParcelListImport.h"
#include "import/ParcelListReader.h"
#include "db/Template.h"
#include "grid/GridExport.h"
#include "lists/ReadyLists.h"
#include "sample/SampleGenerator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace orv;

namespace {

const grid::GridTable& ownerList()
{
    static const grid::GridTable table = [] {
        using grid::ColumnType;
        grid::GridTable t(QStringLiteral("Malik Listesi"),
                           {{QStringLiteral("AD"), ColumnType::Text},
                            {QStringLiteral("SOYAD"), ColumnType::Text},
                            {QStringLiteral("BABAAD"), ColumnType::Text},
                            {QStringLiteral("DOGUM_TRH"), ColumnType::Date},
                            {QStringLiteral("ADA"), ColumnType::Integer},
                            {QStringLiteral("PARSEL"), ColumnType::Integer},
                            {QStringLiteral("PAY"), ColumnType::Text},
                            {QStringLiteral("YUZOLCUM"), ColumnType::Float}});
        const QStringList names = {QStringLiteral("İSMAİL"), QStringLiteral("AYŞE"), QStringLiteral("ÇAĞRI"),
                                   QStringLiteral("GÜLŞEN"), QStringLiteral("MEHMET; ALİ")};
        t.reserve(60000);
        for (int i = 0; i < 60000; ++i)
            t.addRow({names[i % 5], QStringLiteral("ÖZTÜRK"), names[(i + 2) % 5], QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28),
                      100 + i / 50, 1 + i % 50, QStringLiteral("%1/%2").arg(1 + i % 3).arg(12), 1000.0 + i * 0.37});
        return t;
    }();
    return table;
}

void exportTo(benchmark::State& state, grid::ExportFormat format)
{
    const grid::GridTable& t = ownerList();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste") + grid::extensionOf(format));
    for (auto _ : state) {
        const auto r = grid::writeGrid(t, path, format);
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * t.rowCount());
}

void BM_ExportSylk(benchmark::State& s) { exportTo(s, grid::ExportFormat::Sylk); }
void BM_ExportCsv(benchmark::State& s) { exportTo(s, grid::ExportFormat::Csv); }
void BM_ExportHtml(benchmark::State& s) { exportTo(s, grid::ExportFormat::Html); }
void BM_ExportXlsx(benchmark::State& s) { exportTo(s, grid::ExportFormat::Xlsx); }
BENCHMARK(BM_ExportSylk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// A generated work area of 60,000 parcels, made once.
struct WorkArea {
    QTemporaryDir dir;
    QString path;
    WorkArea()
    {
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = db::project::createProject(dir.filePath(QStringLiteral("alan")));
        db::Connection c(path);
        NullProgress p;
        sample::generateSample(c, {60000, 1}, p);
    }
};

const WorkArea& workArea()
{
    static const WorkArea area;
    return area;
}

// `orvanta-cli export PROJE kisi --format F`: each row of the ready list written as it is read.
void exportPersons(benchmark::State& state, grid::ExportFormat format)
{
    const WorkArea& area = workArea();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kisi") + grid::extensionOf(format));
    qsizetype rows = 0;
    for (auto _ : state) {
        db::Connection c(area.path, db::Connection::Mode::ReadOnly);
        lists::QueryRows list = lists::readyListRows(c, lists::ReadyList::Kisi);
        const auto r = grid::writeGrid(list, path, format);
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
        rows = r.rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ExportPersonsCsv(benchmark::State& s) { exportPersons(s, grid::ExportFormat::Csv); }
void BM_ExportPersonsSylk(benchmark::State& s) { exportPersons(s, grid::ExportFormat::Sylk); }
void BM_ExportPersonsXlsx(benchmark::State& s) { exportPersons(s, grid::ExportFormat::Xlsx); }
BENCHMARK(BM_ExportPersonsCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPersonsSylk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPersonsXlsx)->Unit(benchmark::kMillisecond);

// The floor: the same statement stepped with the C API, each column's text written to a CSV file
// as `sqlite3 -csv` would (the connection brings the TR collation the order needs).
void BM_PlainOrderedCsvRead(benchmark::State& state)
{
    const WorkArea& area = workArea();
    QTemporaryDir dir;
    const QByteArray out = dir.filePath(QStringLiteral("kisi.csv")).toLocal8Bit();
    const QByteArray sql = lists::readyListSql(lists::ReadyList::Kisi).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        db::Connection c(area.path, db::Connection::Mode::ReadOnly);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
        std::FILE* f = std::fopen(out.constData(), "wb");
        rows = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                if (i)
                    std::fputc(',', f);
                const auto* t = sqlite3_column_text(st, i);
                if (t)
                    std::fwrite(t, 1, static_cast<size_t>(sqlite3_column_bytes(st, i)), f);
            }
            std::fputs("\r\n", f);
            ++rows;
        }
        std::fclose(f);
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainOrderedCsvRead)->Unit(benchmark::kMillisecond);

constexpr int kParcels = 20000;

// A CKS list of 20,000 parcels in tables of 50 rows, blocks written on their first row only.
QByteArray cksList()
{
    QByteArray out;
    for (int i = 0; i < kParcels; ++i) {
        if (i % 50 == 0) {
            out += "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF\r\n\xB3 Ada \xB3 Parsel \xB3 Alan \xB3 Pafta \xB3\r\n";
            out += "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4\r\n";
        }
        const int ada = 100 + i / 100;
        out += "\xB3 ";
        out += i % 100 == 0 ? QByteArray::number(ada) : QByteArray("   ");
        out += " \xB3 " + QByteArray::number(1 + i % 100) + " \xB3 " + QByteArray::number(1000 + i) + ",37 \xB3 G19-C-"
            + QByteArray::number(i % 7) + " \xB3\r\n";
        if (i % 50 == 49)
            out += "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9\r\n";
    }
    return out;
}

void BM_ReadCks(benchmark::State& state)
{
    const QByteArray bytes = cksList();
    for (auto _ : state) {
        importer::CksLayout layout;
        const auto read = importer::readCks(bytes, layout, {});
        if (read.rows.size() != kParcels)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kParcels);
}
BENCHMARK(BM_ReadCks)->Unit(benchmark::kMillisecond);

void createTables(db::Connection& c)
{
    db::schema::createSchema(c);
}

void addEveryParcel(db::Connection& c)
{
    c.execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
        "INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM, TESPIT) SELECT 100 + i / 100, 1 + i % 100, 1000, 4 FROM n;"));
}

// The floors of the two import modes: 20,000 prepared statements of the list's values in one
// transaction, on an empty project (inserts) or on one that holds every parcel (updates).
void bareStatements(benchmark::State& state, bool update)
{
    const auto rows = [] {
        importer::CksLayout layout;
        return importer::readCks(cksList(), layout, {}).rows;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::Connection c(dir.filePath(QStringLiteral("p.tkdb")), db::Connection::Mode::ReadWriteCreate);
        createTables(c);
        if (update)
            addEveryParcel(c);
        state.ResumeTiming();
        db::Transaction tx(c);
        db::Statement st(c, update ? QStringLiteral("UPDATE PARSEL SET PAFTA = ?, YUZOLCUM = ?, Ha = ?, m = ?, dm = ? "
                                                    "WHERE ADA = ? AND PARSEL = ?")
                                   : QStringLiteral("INSERT INTO PARSEL (PAFTA, YUZOLCUM, Ha, m, dm, ADA, PARSEL) "
                                                    "VALUES (?,?,?,?,?,?,?)"));
        for (const auto& r : rows) {
            st.reset();
            st.bindAll({r.pafta, *r.yuzolcum, r.ha, r.m, r.dm, *r.ada, *r.parsel});
            st.exec();
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kParcels);
}

void BM_BareParcelInserts(benchmark::State& state) { bareStatements(state, false); }
void BM_BareParcelUpdates(benchmark::State& state) { bareStatements(state, true); }
BENCHMARK(BM_BareParcelInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParcelUpdates)->Unit(benchmark::kMillisecond);

// Read, stage and transfer a 20,000-parcel list; with state.range(0) = 1 the project already holds
// every parcel and the transfer updates them.
void BM_ImportParcelList(benchmark::State& state)
{
    const bool update = state.range(0) == 1;
    QTemporaryDir listDir;
    const QString listPath = listDir.filePath(QStringLiteral("liste.cks"));
    {
        QFile f(listPath);
        f.open(QIODevice::WriteOnly);
        f.write(cksList());
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::Connection c(dir.filePath(QStringLiteral("p.tkdb")), db::Connection::Mode::ReadWriteCreate);
        createTables(c);
        if (update)
            addEveryParcel(c);
        RecordingMessenger messenger;
        NullProgress progress;
        state.ResumeTiming();
        importer::CksLayout layout;
        const auto staged = importer::stageParcelList(c, listPath, importer::ParcelListKind::Cks, layout, {}, messenger, progress);
        const auto moved = importer::transferParcels(c, update ? importer::TransferMode::UpdateMatched : importer::TransferMode::AddNew,
                                                     dir.path(), messenger);
        if (staged.staged != kParcels || !moved.ok || (update ? moved.updated : moved.added) != kParcels)
            state.SkipWithError("transfer incomplete");
    }
    state.SetItemsProcessed(state.iterations() * kParcels);
}
BENCHMARK(BM_ImportParcelList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
