// The register imports (Çağdaş, ArcGIS, Kelvan layouts) over a generated 20,000-parcel source with
// three owners a parcel (60,000 owner lines), each against bare prepared inserts of the same page
// rows and owner lines in one transaction, in the same run.
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/registerdb/ArcgisImport.h"
#include "import/registerdb/CagdasImport.h"
#include "import/registerdb/KelvanImport.h"
#include "import/source/SourceDatabase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Parcel count shared by all three sources. Each layout keys parcel i (counted from 0) to block
// 100 + i / 50 and number i % 50 + 1, so parcel 123 is block 102, number 24.
constexpr int kParcels = 20000;
// Owners per parcel. The owner loops run kParcels * kOwners = 60,000 rows, and owner row i belongs
// to parcel i / kOwners, so rows 0, 1 and 2 all go to parcel 0.
constexpr int kOwners = 3;

using orv::db::Connection;
using orv::db::Statement;

// Prepares the SQL once, then for each i from 0 to rows - 1 binds the list values(i) returns, runs
// it and resets it so the same statement can run again with the next values. With rows 0 nothing
// runs. It opens no transaction of its own, so callers wrap it in BEGIN and COMMIT.
void fill(Connection& c, const QString& sql, int rows, const std::function<QVariantList(int)>& values)
{
    Statement st(c, sql);
    for (int i = 0; i < rows; ++i) {
        st.bindAll(values(i));
        st.exec();
        st.reset();
    }
}

// Writes a SQLite source in the Çağdaş table layout at path and returns the path. It holds one
// village (province 42, district 5, village 7) and its district, 20,000 parcels in that village,
// three owner lines a parcel and a note row for every tenth parcel.
QString writeCagdas(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    // The BEGIN here stays open until the COMMIT at the end, so the table creation and all the
    // fills run in one transaction.
    c.execScript(QStringLiteral(
        "BEGIN;"
        "CREATE TABLE PARSEL (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, ILKOD INTEGER, ILCEKOD INTEGER, "
        "CILTNO INTEGER, SAYFANO INTEGER, PAFTA TEXT, ALANI REAL, MEVKI TEXT, CINSI TEXT, TESCILTAR TEXT, DAVALI INTEGER);"
        "CREATE TABLE KOY (ILKOD INTEGER, ILCEKOD INTEGER, KOYKOD INTEGER, KOYADI TEXT);"
        "CREATE TABLE ILCE (ILCEKOD INTEGER, ILCEAD TEXT);"
        "CREATE TABLE MALIK (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, ADI TEXT, SOYADI TEXT, BABAADI TEXT, "
        "PAY INTEGER, PAYDA INTEGER, VRSTGRUP INTEGER, CINSIYETI TEXT, NUFUS TEXT, CILTNO INTEGER, SAYFANO INTEGER, "
        "UYRUK TEXT, DOGUMTAR TEXT);"
        "CREATE TABLE SERHBEYAN (KOYKOD INTEGER, ADA INTEGER, PARSEL INTEGER, SERH1 TEXT, BEYAN1 TEXT, HAK1 TEXT);"
        "INSERT INTO KOY VALUES (42, 5, 7, 'KAVAKLI'); INSERT INTO ILCE VALUES (5, 'MERAM');"));
    // Parcel i gets volume i / 100 + 1 and page i % 100 + 1 (i = 123 gives volume 2, page 24). Its
    // area is 1000 + i, and the disputed flag is 1 only when i is a multiple of 97 (0, 97, 194 and
    // so on).
    fill(c, QStringLiteral("INSERT INTO PARSEL VALUES (7, ?, ?, 42, 5, ?, ?, 'P1', ?, 'ÇAYIR', 'TARLA', '2004-03-05', ?)"),
         kParcels, [](int i) {
             return QVariantList{100 + i / 50, i % 50 + 1, i / 100 + 1, i % 100 + 1, 1000.0 + i, i % 97 == 0 ? 1 : 0};
         });
    fill(c, QStringLiteral("INSERT INTO MALIK VALUES (7, ?, ?, ?, 'SOYAD', 'BABA', 1, 3, ?, ?, 'KÖY', 1, 2, 'TC', "
                           "'1950-01-02')"),
         kParcels * kOwners, [](int i) {
             // The owning parcel. The block and number below use the parcel formula on p, so owner
             // row 7 (p = 2) is block 100, number 3, and joins to that parcel's row.
             const int p = i / kOwners;
             // The name carries the row index (AD7). The last two values alternate by row: odd
             // rows get 1 and "K", even rows get 0 and "E".
             return QVariantList{100 + p / 50, p % 50 + 1, QStringLiteral("AD%1").arg(i), i % 2,
                                 i % 2 ? QStringLiteral("K") : QStringLiteral("E")};
         });
    // One row for every tenth parcel: row i sits on parcel 10 i, so row 7 (parcel 70) is block
    // 101, number 21. There are 2,000 rows in all.
    fill(c, QStringLiteral("INSERT INTO SERHBEYAN VALUES (7, ?, ?, 'ŞERH', 'BEYAN', 'HAK')"), kParcels / 10,
         [](int i) { return QVariantList{100 + i * 10 / 50, i * 10 % 50 + 1}; });
    c.execScript(QStringLiteral("COMMIT"));
    return path;
}

// Writes the ArcGIS-layout source in one transaction. Page rows, feature rows and property rows
// share the 1-based key i + 1 for parcel i. Each property gets three share rows, each share points
// at its own person row, and every tenth page gets an annotation row. The other rights tables stay
// empty.
QString writeArcgis(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    c.execScript(QStringLiteral(
        "BEGIN;"
        "CREATE TABLE KutukRaporAna (TasinmazSayfaRef INTEGER, Boyut INTEGER, CiltNo INTEGER, SayfaNo INTEGER, "
        "AdaNo INTEGER, ParselNo INTEGER, PaftaNo TEXT, YuzolcumH INTEGER, YuzolcumM INTEGER, YuzolcumDM INTEGER, "
        "Mevkii TEXT, Koy TEXT, Mahalle TEXT);"
        "CREATE TABLE KutukRaporNitelik (TasinmazSayfaRef INTEGER, Boyut INTEGER, Nitelik1 TEXT);"
        "CREATE TABLE Tasinmaz (ID INTEGER, AdaNo INTEGER, ParselNo INTEGER, TescilTarih TEXT);"
        "CREATE TABLE TasinmazHisse (TasinmazRef INTEGER, MalikTip INTEGER, MalikRef INTEGER, Pay INTEGER, Payda INTEGER);"
        "CREATE TABLE Kisiler (ID INTEGER PRIMARY KEY, Adi TEXT, Soyadi TEXT, BabaAdi TEXT, Cinsiyet INTEGER);"
        "CREATE TABLE TuzelKisiler (ID INTEGER PRIMARY KEY, Adi TEXT);"
        "CREATE TABLE KutukRaporBeyan (TasinmazSayfaRef INTEGER, Boyut INTEGER, Beyan1 TEXT);"
        "CREATE TABLE KutukRaporSerh (TasinmazSayfaRef INTEGER, Boyut INTEGER, Serh1 TEXT);"
        "CREATE TABLE KutukRaporIrtifak (TasinmazSayfaRef INTEGER, Boyut INTEGER, Mukellefiyet1 TEXT);"
        "INSERT INTO TuzelKisiler VALUES (1, 'HAZİNE');"));
    // Uses the same volume, page, block and number formulas as the Çağdaş source. The area is the
    // fixed split 0 / 950 / 5 and the neighbourhood is NULL on every row.
    fill(c, QStringLiteral("INSERT INTO KutukRaporAna VALUES (?, 1, ?, ?, ?, ?, 'P1', 0, 950, 5, 'ÇAYIR', 'KÖY', NULL)"),
         kParcels,
         [](int i) { return QVariantList{i + 1, i / 100 + 1, i % 100 + 1, 100 + i / 50, i % 50 + 1}; });
    fill(c, QStringLiteral("INSERT INTO KutukRaporNitelik VALUES (?, 1, 'TARLA')"), kParcels,
         [](int i) { return QVariantList{i + 1}; });
    fill(c, QStringLiteral("INSERT INTO Tasinmaz VALUES (?, ?, ?, '2005-06-07')"), kParcels,
         [](int i) { return QVariantList{i + 1, 100 + i / 50, i % 50 + 1}; });
    // Share row i goes to property i / 3 + 1 with a fixed 1/3 share and person i + 1, so property
    // 1 holds persons 1, 2 and 3.
    fill(c, QStringLiteral("INSERT INTO TasinmazHisse VALUES (?, 1, ?, 1, 3)"), kParcels * kOwners,
         [](int i) { return QVariantList{i / kOwners + 1, i + 1}; });
    // Person i + 1 matches the share above, and the last value alternates between 1 and 2 by row.
    fill(c, QStringLiteral("INSERT INTO Kisiler VALUES (?, ?, 'SOYAD', 'BABA', ?)"), kParcels * kOwners,
         [](int i) { return QVariantList{i + 1, QStringLiteral("AD%1").arg(i), i % 2 + 1}; });
    // Annotations land on page keys 1, 11, 21 and so on (i * 10 + 1), 2,000 rows in all.
    fill(c, QStringLiteral("INSERT INTO KutukRaporSerh VALUES (?, 1, 'ŞERH')"), kParcels / 10,
         [](int i) { return QVariantList{i * 10 + 1}; });
    c.execScript(QStringLiteral("COMMIT"));
    return path;
}

// Writes the Kelvan-layout source: page rows whose ID and PARSEL_ID are both i + 1, three owner
// rows a page, and the two rights tables created but left empty.
QString writeKelvan(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    c.execScript(QStringLiteral(
        "BEGIN;"
        "CREATE TABLE Kutuk_Buyuk (ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, "
        "PARSEL INTEGER, PAFTA TEXT, YUZOLCUM REAL, Ha TEXT, m TEXT, dm TEXT);"
        "CREATE TABLE Haklar (ID INTEGER, PARSEL_ID INTEGER, SERH TEXT);"
        "CREATE TABLE Rehinler (ID INTEGER, PARSEL_ID INTEGER, HARF TEXT);"
        "CREATE TABLE Malik (ID INTEGER, KUTUK_ID INTEGER, AD TEXT, SOYAD TEXT, BABAAD TEXT, PAY TEXT, MALIK TEXT);"));
    // Besides YUZOLCUM 1950.5, the area is also given as the three text parts '0', '950' and '5'.
    // The other values follow the same formulas as the other sources.
    fill(c, QStringLiteral("INSERT INTO Kutuk_Buyuk VALUES (?, ?, ?, ?, ?, ?, 'P1', 1950.5, '0', '950', '5')"), kParcels,
         [](int i) { return QVariantList{i + 1, i + 1, i / 100 + 1, i % 100 + 1, 100 + i / 50, i % 50 + 1}; });
    // Owner row i points at page i / 3 + 1 through KUTUK_ID and carries its share as the text
    // '1/3'.
    fill(c, QStringLiteral("INSERT INTO Malik VALUES (?, ?, ?, 'SOYAD', 'BABA', '1/3', 'X')"), kParcels * kOwners,
         [](int i) { return QVariantList{i + 1, i / kOwners + 1, QStringLiteral("AD%1").arg(i)}; });
    c.execScript(QStringLiteral("COMMIT"));
    return path;
}

// Holds the target project and the three sources. They are built once in one temporary directory,
// which is removed along with the fixture.
struct Fixture {
    QTemporaryDir dir;
    QString project;
    QString cagdas, arcgis, kelvan;
    Fixture()
    {
        project = dir.filePath(QStringLiteral("proje.tkdb"));
        Connection c(project, Connection::Mode::ReadWriteCreate);
        // The project gets its schema before any import. Every benchmark opens this same file, so
        // all six write into it one after another.
        orv::db::schema::createSchema(c);
        cagdas = writeCagdas(dir.filePath(QStringLiteral("cagdas.mdb")));
        arcgis = writeArcgis(dir.filePath(QStringLiteral("arcgis.mdb")));
        kelvan = writeKelvan(dir.filePath(QStringLiteral("kelvan.mdb")));
    }
};

// The fixture is built on the first call, which comes from the first benchmark before its timed
// loop, so source generation is never timed.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Opens the project and the source once and runs the import once per iteration. Each import writes
// over whatever the previous iteration or benchmark left in the project.
template <typename Run>
void runImport(benchmark::State& state, const QString& sourcePath, Run run)
{
    Connection c(fixture().project);
    orv::importer::SqliteSource source(sourcePath);
    orv::RecordingMessenger yes(true);
    orv::NullProgress progress;
    for (auto _ : state) {
        // Cleared each iteration so that a failure reports only that run's messages.
        yes.clear();
        if (!run(c, source, yes, progress).ok)
            state.SkipWithError(qPrintable(yes.texts().join(QLatin1Char('\n'))));
    }
    // Read after the loop, outside the timing. These are the page and owner-line counts the last
    // import left, which the following bare benchmark then re-inserts.
    state.counters["pages"] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM KUTUK_B")).toDouble();
    state.counters["lines"] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK_B")).toDouble();
}

// The rows the last import wrote, written again by plain prepared inserts in one transaction.
void bareInserts(benchmark::State& state)
{
    Connection c(fixture().project);
    std::vector<QVariantList> pages, lines;
    // Reads all 17 page columns of every row the preceding import wrote, before the timed loop
    // starts.
    c.forEach(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, MEVKII, "
                             "NITELIK, MABAAT, K_PARSEL_ID, KOY, EDN_TRH FROM KUTUK_B"),
              {}, [&](Statement& st) {
                  QVariantList v;
                  for (int i = 0; i < 17; ++i)
                      v << st.value(i);
                  pages.push_back(v);
              });
    // Likewise reads the 12 columns of every owner line.
    c.forEach(QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, HANEKUTUK, UYRUK, "
                             "DOGUM_TRH, CINSIYET FROM MALIK_B"),
              {}, [&](Statement& st) {
                  QVariantList v;
                  for (int i = 0; i < 12; ++i)
                      v << st.value(i);
                  lines.push_back(v);
              });
    for (auto _ : state) {
        // The deletes for both tables run inside the transaction and the timing, so each iteration
        // starts from empty tables and writes the same rows again.
        c.execScript(QStringLiteral("BEGIN; DELETE FROM KUTUK_B; DELETE FROM MALIK_B;"));
        fill(c, QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, "
                               "MEVKII, NITELIK, MABAAT, K_PARSEL_ID, KOY, EDN_TRH) VALUES "
                               "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             static_cast<int>(pages.size()), [&](int i) { return pages[static_cast<std::size_t>(i)]; });
        fill(c, QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, NUF_KAY_YER, "
                               "HANEKUTUK, UYRUK, DOGUM_TRH, CINSIYET) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
             static_cast<int>(lines.size()), [&](int i) { return lines[static_cast<std::size_t>(i)]; });
        c.execScript(QStringLiteral("COMMIT"));
    }
}

void BM_CagdasImport(benchmark::State& state)
{
    runImport(state, fixture().cagdas, [](auto& c, auto& s, auto& m, auto& p) { return orv::importer::importCagdas(c, s, m, p); });
}

void BM_ArcgisImport(benchmark::State& state)
{
    // The ArcGIS import also takes an application state, and a default one is built in each timed
    // iteration.
    runImport(state, fixture().arcgis, [](auto& c, auto& s, auto& m, auto& p) {
        orv::AppState app;
        return orv::importer::importArcgis(c, s, app, m, p);
    });
}

void BM_KelvanImport(benchmark::State& state)
{
    runImport(state, fixture().kelvan, [](auto& c, auto& s, auto& m, auto& p) { return orv::importer::importKelvan(c, s, m, p); });
}

// The three bare bodies are identical and differ only in name. What each writes depends on which
// import ran just before it in the process, so run alone it re-inserts whatever the project tables
// hold at that moment.
void BM_CagdasBareInserts(benchmark::State& state) { bareInserts(state); }
void BM_ArcgisBareInserts(benchmark::State& state) { bareInserts(state); }
void BM_KelvanBareInserts(benchmark::State& state) { bareInserts(state); }

} // namespace

// Each bare baseline runs right after its import, on the rows that import wrote.
BENCHMARK(BM_CagdasImport)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each benchmark runs a fixed three iterations, so every import runs three times over the same
// project.
BENCHMARK(BM_CagdasBareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArcgisImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArcgisBareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KelvanImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KelvanBareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
