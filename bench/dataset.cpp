// Dataset layer on a work area of 20,000 parcels, 30,000 persons and 60,000 owner rows:
//  - opening every dataset of the data module, against reading the same rows with raw prepared
//    statements into memory;
//  - moving the current parcel with every detail dataset following, against one raw query per
//    detail table;
//  - a grid model over the 60,000 owner rows (with looked-up person names and share texts), read
//    page by page as a scrolling grid does.
// The work area is generated here with a fixed seed. Ratios are printed after the table.

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "gui/DatasetTableModel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

using namespace orv::db;

namespace {

// 20,000 parcels with three owner rows each give the 60,000 MALIK rows the grid benchmarks read.
constexpr int kParcels = 20000;
constexpr int kPersons = 30000;
constexpr int kOwnersPerParcel = 3;

struct WorkArea {
    QTemporaryDir dir;
    QString path;

    WorkArea()
    {
        path = dir.filePath(QStringLiteral("bench.tkdb"));
        Connection c(path, Connection::Mode::ReadWriteCreate);
        schema::createSchema(c);
        // Seed 1 makes every run build the same data; rows depend on the order of rng() calls, so
        // adding or moving a call changes all later values.
        std::mt19937 rng(1);
        const QStringList ad{QStringLiteral("Ali"), QStringLiteral("Ayşe"), QStringLiteral("İsmail"), QStringLiteral("Ömer"),
                             QStringLiteral("Şükrü"), QStringLiteral("Çiğdem"), QStringLiteral("Ilgaz"), QStringLiteral("Zeynep")};
        const QStringList soyad{QStringLiteral("Yılmaz"), QStringLiteral("Kaya"), QStringLiteral("Demir"), QStringLiteral("Çelik"),
                                QStringLiteral("Şahin"), QStringLiteral("Öztürk"), QStringLiteral("Işık"), QStringLiteral("Güneş")};
        Transaction tx(c);
        c.execScript(QStringLiteral(
            "INSERT INTO KOD_PAY (ADI, DEGER) VALUES ('TAM', 1), ('1/2', 0.5), ('1/3', 0.3333333333), ('1/4', 0.25);"
            "INSERT INTO KOD_NITELIK (ADI) VALUES ('Tarla'), ('Bağ'), ('Bahçe'), ('Kargir Ev ve Bahçesi');"
            "INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı');"
            "INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) VALUES ('Ankara', 'Polatlı', 'Yenidoğan');"
            "INSERT INTO SOKAK_MEVKI (ADI, MAH_KOY_ID) VALUES ('Köy İçi', 1), ('Kıranyer', 1);"));
        // Prepared once and reset before each row, so only binding and stepping repeat.
        Statement kisi(c, QStringLiteral("INSERT INTO KISI (AD, SOYAD, BABAAD, CINSIYET, DOGUM_TRH, TC_KIMLIK_NO) VALUES (?,?,?,?,?,?)"));
        for (int i = 0; i < kPersons; ++i) {
            kisi.reset();
            // A braced list evaluates its items left to right, so the three draws come in a fixed
            // order: first name, surname, father's name. Odd i gives ERKEK, birth years run 1930
            // to 1999, and identity numbers are 10000000000 + i, e.g. 10000029999 for the last
            // person.
            kisi.bindAll({ad[static_cast<int>(rng() % 8)], soyad[static_cast<int>(rng() % 8)], ad[static_cast<int>(rng() % 8)],
                          (i % 2) ? QStringLiteral("ERKEK") : QStringLiteral("KADIN"), QString::number(1930 + i % 70),
                          QString::number(10000000000LL + i)});
            kisi.exec();
        }
        Statement parsel(c, QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, NITELIK, SOKAK_MEVKI, "
                                           "BELGESIZ_TOPLAM, TUTANAK_HAZ_TRH, KILITLI) VALUES (?,?,?,?,?,?,?,?,0)"));
        Statement malik(c, QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (?,?,?)"));
        Statement tapulu(c, QStringLiteral("INSERT INTO TAPULU (PARSEL_ID, KISI_ID, SIRA) VALUES (?,?,?)"));
        Statement haklar(c, QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, HAKLAR) VALUES (?,?)"));
        Statement tutanak(c, QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM) VALUES (?,?)"));
        for (int p = 1; p <= kParcels; ++p) {
            parsel.reset();
            // ADA is 1 + (p − 1) / 100 and PARSEL 1 + (p − 1) % 100, so p = 101 is block 2, parcel
            // 1; YUZOLCUM lies between 100.0 and 10,099.9.
            parsel.bindAll({1 + (p - 1) / 100, 1 + (p - 1) % 100, QStringLiteral("G21-A-%1").arg(p % 40),
                            100.0 + static_cast<double>(rng() % 100000) / 10.0, 1 + static_cast<int>(rng() % 4),
                            1 + static_cast<int>(rng() % 2), 0.0, QStringLiteral("2005-06-15")});
            parsel.exec();
            for (int o = 0; o < kOwnersPerParcel; ++o) {
                malik.reset();
                // The parcel is referred to by p, which relies on the parcel just inserted having
                // ID p; each of the three owners is a person drawn from 1 to kPersons, so a person
                // may repeat.
                malik.bindAll({p, 1 + static_cast<int>(rng() % kPersons), 3});
                malik.exec();
            }
            tapulu.reset();
            // One TAPULU row per parcel, with SIRA set to the parcel number as text.
            tapulu.bindAll({p, 1 + static_cast<int>(rng() % kPersons), QString::number(p)});
            tapulu.exec();
            // Every fourth parcel, 5,000 in all, gets a servitude row.
            if (p % 4 == 0) {
                haklar.reset();
                haklar.bindAll({p, QStringLiteral("Geçit hakkı")});
                haklar.exec();
            }
            tutanak.reset();
            tutanak.bindAll({p, QStringLiteral("Kadastro tespiti sırasında yapılan araştırmada…")});
            tutanak.exec();
        }
        tx.commit();
    }
};

WorkArea& area()
{
    static WorkArea a;
    return a;
}

// Reads every row of a statement into memory, as a static cursor must.
size_t readAll(Statement& st)
{
    std::vector<QVariantList> rows;
    const int n = st.columnCount();
    while (st.step()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(st.value(i));
        rows.push_back(std::move(r));
    }
    // Reset after the last row so the caller can bind new values and step the statement again, as
    // BM_MoveParcelRaw does.
    st.reset();
    // Only the count leaves the function; the rows are still built and dropped, so the copying
    // cost is paid.
    return rows.size();
}

void BM_OpenDataModule(benchmark::State& state)
{
    const QString path = area().path;
    for (auto _ : state) {
        // A new module per iteration, so connecting and opening every dataset are all timed.
        TFrmDm dm;
        dm.connectTo(path);
        const QStringList failures = dm.openAll();
        // The first failure message becomes the skip reason.
        if (!failures.isEmpty())
            state.SkipWithError(failures.first().toUtf8().constData());
        // The looked-up texts are built on first use; a grid shows them at once.
        benchmark::DoNotOptimize(dm.Malik().value(QStringLiteral("MALIKAD")));
        benchmark::DoNotOptimize(dm.Parsel().value(QStringLiteral("NITELIKAD")));
    }
}
// MinTime(2.0) adds "/min_time:2.000" to the benchmark's name, which is the name
// RatioReporter::printRatios looks up.
BENCHMARK(BM_OpenDataModule)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenDataModuleRaw(benchmark::State& state)
{
    // The statements and bound values the data module uses, taken from one opened module.
    struct Plan {
        QString sql;
        QVariantMap binds;
    };
    // Plans are collected outside the timed loop from a module opened once.
    std::vector<Plan> plans;
    {
        TFrmDm dm;
        dm.connectTo(area().path);
        dm.openAll();
        for (const Dataset* d : dm.datasets()) {
            if (!d->isActive())
                continue;
            Plan p{d->selectSql(), {}};
            // Only detail datasets get a :__LINK value, the one linkValue returned right after
            // openAll.
            if (d->master())
                p.binds.insert(QStringLiteral(":__LINK"), d->linkValue());
            plans.push_back(p);
        }
    }
    for (auto _ : state) {
        // A new connection per iteration matches the module connecting anew in BM_OpenDataModule,
        // and each statement is prepared inside the loop so preparation is timed too.
        Connection c(area().path);
        size_t rows = 0;
        for (const Plan& p : plans) {
            Statement st(c, p.sql);
            for (auto it = p.binds.begin(); it != p.binds.end(); ++it)
                st.bind(it.key(), it.value());
            rows += readAll(st);
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenDataModuleRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct OpenModule {
    TFrmDm dm;
    OpenModule()
    {
        dm.connectTo(area().path);
        dm.openAll();
    }
};

void BM_MoveParcel(benchmark::State& state)
{
    OpenModule m;
    Dataset& parsel = m.dm.Parsel();
    // Index fields ADA,PARSEL, matching the ORDER BY ADA, PARSEL of the ID list in
    // BM_MoveParcelRaw.
    parsel.setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
    for (auto _ : state) {
        // When next() returns false the walk starts over from the first parcel, so any iteration
        // count works.
        if (!parsel.next())
            parsel.first();
        benchmark::DoNotOptimize(m.dm.Malik().recordCount());
    }
}
BENCHMARK(BM_MoveParcel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MoveParcelRaw(benchmark::State& state)
{
    // The opened module only supplies the detail SQL; the statements run on the separate
    // connection c.
    OpenModule m;
    // One prepared statement per detail table of the parcel, as the datasets use them.
    std::vector<std::unique_ptr<Statement>> details;
    Connection c(area().path);
    for (const Dataset* d : m.dm.datasets())
        if (d->master() == &m.dm.Parsel() && d->isActive())
            details.push_back(std::make_unique<Statement>(c, d->selectSql()));
    std::vector<qint64> ids;
    c.forEach(QStringLiteral("SELECT ID FROM PARSEL ORDER BY ADA, PARSEL"), {}, [&](Statement& s) { ids.push_back(s.int64(0)); });
    size_t i = 0;
    for (auto _ : state) {
        // i only grows, and the modulo cycles through the parcel IDs in order.
        const qint64 id = ids[i++ % ids.size()];
        size_t rows = 0;
        for (auto& st : details) {
            // The ID goes to the first parameter of each detail statement; readAll then resets the
            // statement for the next iteration.
            st->bind(1, id);
            rows += readAll(*st);
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["detail_tables"] = static_cast<double>(details.size());
}
BENCHMARK(BM_MoveParcelRaw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A page of 40 rows of every column, as a grid paints it while scrolling.
void BM_GridScroll60k(benchmark::State& state)
{
    Connection c(area().path);
    Dataset kisiSec(c, QStringLiteral("KisiSec"));
    kisiSec.setSql(QStringLiteral("SELECT KISI_ID, AD || ' ' || SOYAD || ' ' || BABAAD AS KISI FROM KISI"));
    kisiSec.open();
    Dataset pay(c, QStringLiteral("Kod_Pay"));
    pay.setTableName(QStringLiteral("KOD_PAY"));
    pay.open();
    Dataset malik(c, QStringLiteral("Malik"));
    malik.setTableName(QStringLiteral("MALIK"));
    // Two lookup fields add columns to each owner row: MALIKAD from KisiSec's KISI by KISI_ID, and
    // PAYI from KOD_PAY's ADI by PAY.
    malik.addLookupField(QStringLiteral("MALIKAD"), QStringLiteral("KISI_ID"), &kisiSec, QStringLiteral("KISI_ID"), QStringLiteral("KISI"));
    malik.addLookupField(QStringLiteral("PAYI"), QStringLiteral("PAY"), &pay, QStringLiteral("ID"), QStringLiteral("ADI"));
    malik.open();
    orv::gui::DatasetTableModel model(&malik);
    const int rows = model.rowCount();
    const int cols = model.columnCount();
    int top = 0;
    for (auto _ : state) {
        // std::min ends the last page at the final row when the row count is not a multiple of 40.
        for (int r = top; r < std::min(top + 40, rows); ++r)
            for (int col = 0; col < cols; ++col)
                benchmark::DoNotOptimize(model.data(model.index(r, col)));
        // Wraps to the top after the last page; with 60,000 rows that is after 1,500 pages.
        top = (top + 40) % rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GridScroll60k)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Opens the owner dataset without lookups and builds its model each iteration, so only opening and
// the row count are timed.
void BM_GridOpen60k(benchmark::State& state)
{
    Connection c(area().path);
    for (auto _ : state) {
        Dataset malik(c, QStringLiteral("Malik"));
        malik.setTableName(QStringLiteral("MALIK"));
        malik.open();
        orv::gui::DatasetTableModel model(&malik);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_GridOpen60k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        // A pair is skipped when either benchmark did not run, for example under a filter, or the
        // divisor is zero.
        const auto ratio = [this](const char* a, const char* b) {
            const auto x = m_times.find(a), y = m_times.find(b);
            if (x != m_times.end() && y != m_times.end() && y->second > 0)
                std::printf("%-28s / %-28s = %.2f\n", a, b, x->second / y->second);
        };
        ratio("BM_OpenDataModule/min_time:2.000", "BM_OpenDataModuleRaw/min_time:2.000");
        ratio("BM_MoveParcel/min_time:2.000", "BM_MoveParcelRaw/min_time:2.000");
    }

private:
    std::map<std::string, double> m_times; // microseconds
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the work area before any benchmark starts, so generation is outside every timing.
    area();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after the table, once all runs are recorded.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
