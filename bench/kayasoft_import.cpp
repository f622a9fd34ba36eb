// The KayaSoft import over a generated job of 20,000 parcels (about 60,000 owners) written by the
// tests' Paradox writer: reading every record of the three tables against a bare read of the files'
// bytes (and against pxlib fetching every record without decoding it), and the whole import against bare prepared inserts of the same register rows in one
// transaction, in the same run.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "import/kayasoft/KayaSoftImport.h"
#include "import/source/ParadoxFolderSource.h"
#include "support/KayaSoftJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The number of parcels the generated job holds; the owner and page layout below derive from it.
constexpr int kParcels = 20000;

// Builds, once per process, a temporary directory holding the Paradox job folder written by
// KayaSoftJobWriter and a newly created project that the imports write into.
struct Job {
    QTemporaryDir dir;
    QString folder, project;
    Job()
    {
        // The variable is set before createProject runs, as in the program's other benchmarks.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        folder = dir.filePath(QStringLiteral("kaya"));
        QDir().mkpath(folder);
        orv::test::KayaSoftJobWriter w;
        w.jobs = {{1, QStringLiteral("ÇAYIRLI"), QDate(2021, 3, 4)}};
        // Owners per parcel: 3 on average, every 500th parcel 45 (two pages); pages numbered as
        // registration gives them, 100 a volume.
        int page = 1;
        // Parcels are numbered from 1 to kParcels; the counter also drives every per-parcel
        // pattern below.
        for (int i = 1; i <= kParcels; ++i) {
            // Most parcels get 1 + i % 5 owners, which is 1 to 5 and averages 3. Every multiple of
            // 500 has i % 5 == 0 and is given 45 instead.
            const int owners = i % 500 == 0 ? 45 : 1 + i % 5;
            // The running page number is split into volume and page, 100 pages a volume. For
            // example, page 101 gives volume 2, page 1, and page 100 gives volume 1, page 100.
            auto& p = w.parcel(i, (page - 1) / 100 + 1, (page - 1) % 100 + 1, owners);
            // Advances by the number of pages the owners fill at 30 owners a page, rounded up: 1
            // to 5 owners take 1 page, and 45 owners take (45 + 29) / 30 = 2 pages.
            page += (owners + 29) / 30;
            // These patterns give 2,000 parcels a declaration in slot 0, 1,000 a right in slot 1
            // and 400 a pledge.
            if (i % 10 == 0)
                p.beyan[0] = QStringLiteral("Beyan %1").arg(i);
            if (i % 20 == 0)
                p.muk[1] = QStringLiteral("Hak %1").arg(i);
            if (i % 50 == 0)
                p.pledges[0] = {QStringLiteral("A"),     QStringLiteral("İPOTEK"), QStringLiteral("BANKA"),
                                QStringLiteral("1000"),  QStringLiteral("10"),     QStringLiteral("1"),
                                QStringLiteral("5 YIL"), QStringLiteral("05/03/2001"), QStringLiteral("1"), {}};
        }
        // qFatal ends the whole program, since no benchmark here can run without the written
        // files.
        if (!w.write(folder))
            qFatal("KayaSoft job not written");
        // The project is created only after the job folder has been written successfully.
        project = orv::db::project::createProject(dir.filePath(QStringLiteral("proje")));
    }
};

Job& job()
{
    // Every benchmark calls job() before its timed loop, so building the job is never timed.
    static Job j;
    return j;
}

// Every record of is_adi.DB, Parsel.DB and Mulkiyet.DB as the import reads them (the job's rows).
void readRecords(benchmark::State& state)
{
    Job& j = job();
    size_t parcels = 0, owners = 0;
    for (auto _ : state) {
        // The source is built inside the loop, so each iteration opens the folder afresh, as an
        // import would.
        orv::importer::ParadoxFolderSource source(j.folder);
        orv::NullProgress p;
        const auto in = orv::importer::kayasoft::readJob(source, {1}, p);
        parcels = in.parcels.size();
        // The owner count is reset each pass, so the counters report the last iteration's totals.
        owners = 0;
        for (const auto& list : in.owners)
            owners += list.size();
    }
    state.counters["parcels"] = static_cast<double>(parcels);
    state.counters["owners"] = static_cast<double>(owners);
}

// The three files' bytes, read whole.
void bareFileRead(benchmark::State& state)
{
    Job& j = job();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // These are the same three files that readJob reads, so the byte read is the floor for
        // readRecords.
        for (const QString& name : {orv::importer::kayasoft::kJobsFile, orv::importer::kayasoft::kParcelsFile,
                                    orv::importer::kayasoft::kOwnersFile}) {
            QFile f(QDir(j.folder).filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                state.SkipWithError("unreadable");
            // DoNotOptimize keeps the whole read from being discarded, because the data is
            // otherwise only measured for size.
            const QByteArray data = f.readAll();
            benchmark::DoNotOptimize(data.constData());
            bytes += data.size();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Every record of the three files fetched by pxlib without decoding a value: what a reader cannot
// do without.
void barePxlibRecords(benchmark::State& state)
{
    Job& j = job();
    qint64 records = 0;
    for (auto _ : state) {
        records = 0;
        for (const QString& name : {orv::importer::kayasoft::kJobsFile, orv::importer::kayasoft::kParcelsFile,
                                    orv::importer::kayasoft::kOwnersFile}) {
            // Each file gets its own document, which is closed and deleted at the end of that
            // file's pass.
            pxdoc_t* doc = PX_new();
            if (PX_open_file(doc, QFile::encodeName(QDir(j.folder).filePath(name)).constData()) < 0) {
                state.SkipWithError("unreadable");
                PX_delete(doc);
                break;
            }
            // The buffer is sized once per file to its record size and reused for every record of
            // that file.
            QByteArray buffer(PX_get_recordsize(doc), '\0');
            const int n = PX_get_num_records(doc);
            for (int r = 0; r < n; ++r) {
                int deleted = 0;
                pxdatablockinfo_t info{};
                // A record is counted only when PX_get_record2 returns nonzero; the deleted flag
                // and block info are fetched but not examined.
                if (PX_get_record2(doc, r, buffer.data(), &deleted, &info))
                    ++records;
                benchmark::DoNotOptimize(buffer.constData());
            }
            PX_close(doc);
            PX_delete(doc);
        }
    }
    state.counters["records"] = static_cast<double>(records);
}

void import(benchmark::State& state)
{
    Job& j = job();
    // The connection is opened once, outside the loop, so every iteration imports into the same
    // project.
    orv::db::Connection c(j.project);
    orv::importer::kayasoft::ImportResult r;
    for (auto _ : state) {
        orv::RecordingMessenger m;
        orv::NullProgress p;
        // On failure, the messenger's texts joined by newlines become the skip message.
        r = orv::importer::kayasoft::importJobFolder(c, j.folder, {1}, m, p);
        if (!r.ok)
            state.SkipWithError(qPrintable(m.texts().join(QLatin1Char('\n'))));
    }
    state.counters["pages"] = r.pages;
    state.counters["owners"] = r.owners;
}

// The rows the import wrote, read once outside the timing, inserted again by plain prepared
// statements in one transaction.
void bareInserts(benchmark::State& state)
{
    Job& j = job();
    // The import is run once here, untimed, so the four tables hold the rows even when this
    // benchmark runs alone.
    orv::db::Connection c(j.project);
    {
        orv::RecordingMessenger m;
        orv::NullProgress p;
        orv::importer::kayasoft::importJobFolder(c, j.folder, {1}, m, p);
    }
    // count must equal the number of names in columns, since it sets both how many values are read
    // per row and how many placeholders the insert gets: 18, 7, 4 and 11.
    struct Table {
        const char* name;
        const char* columns;
        int count;
        std::vector<QVariantList> rows;
    };
    std::vector<Table> tables = {
        {"KUTUK_B", "ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, Ha, m, dm, MEVKII, NITELIK, NEVI, MABAAT, K_PARSEL_ID, "
                    "KOY, MAH, EDN_TRH", 18, {}},
        {"MALIK_B", "KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK", 7, {}},
        {"KUTUK_HAKLAR", "PARSEL_ID, BEYANLAR, SERH, HAKLAR", 4, {}},
        {"KUTUK_REHINLER", "PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER",
         11, {}},
    };
    // Rows are captured in ID order with their values as stored. KUTUK_B's list includes ID, so
    // those rows are reinserted with their IDs, while the other three tables get new ones.
    for (Table& t : tables)
        c.forEach(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QString::fromLatin1(t.columns), QString::fromLatin1(t.name)),
                  {}, [&](orv::db::Statement& st) {
                      QVariantList v;
                      for (int i = 0; i < t.count; ++i)
                          v << st.value(i);
                      t.rows.push_back(v);
                  });
    for (auto _ : state) {
        // The deletions run inside the timed transaction that the inserts share, and COMMIT at the
        // end closes it.
        c.execScript(QStringLiteral("BEGIN; DELETE FROM KUTUK_B; DELETE FROM MALIK_B; DELETE FROM KUTUK_HAKLAR; "
                                    "DELETE FROM KUTUK_REHINLER;"));
        for (const Table& t : tables) {
            QStringList marks;
            for (int i = 0; i < t.count; ++i)
                marks << QStringLiteral("?");
            // The statement is prepared once per table in each iteration, then reused for all of
            // that table's rows.
            orv::db::Statement insert(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QString::fromLatin1(t.name), QString::fromLatin1(t.columns),
                                                  marks.join(QLatin1Char(','))));
            for (const auto& v : t.rows) {
                // Binding, executing and then resetting leaves the statement ready for the next
                // row's bindings.
                insert.bindAll(v);
                insert.exec();
                insert.reset();
            }
        }
        c.execScript(QStringLiteral("COMMIT"));
    }
    // KUTUK_B rows count as pages and MALIK_B rows as owners, to line up with the import
    // benchmark's counters.
    state.counters["pages"] = static_cast<double>(tables[0].rows.size());
    state.counters["owners"] = static_cast<double>(tables[1].rows.size());
}

} // namespace

// The read benchmarks only read and can repeat; import and bareInserts write the project and run
// once each.
BENCHMARK(readRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(bareFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(barePxlibRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(import)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bareInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
