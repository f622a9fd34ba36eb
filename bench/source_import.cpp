// The TESKAD register import (each member) and the E-TAK import over generated SQLite sources of
// 20,000 parcels and about 60,000 owners, each against bare prepared inserts of the same rows in one
// transaction, in the same run. The E-TAK compaction is reported apart (counter vacuum_s).
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "import/etak/EtakImport.h"
#include "import/source/SourceDatabase.h"
#include "import/teskad/TeskadImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParcels = 20000;

// Owners per parcel: 3 on average, every 500th parcel 45 (two pages).
const char* kOwnerCount = "CASE WHEN n.i % 500 = 0 THEN 45 ELSE 1 + (n.i % 5) END";

// Holds the TESKAD and E-TAK sources, a schema-only project kept untouched, and a working copy of
// it that the TESKAD benchmarks write into.
struct Sources {
    QTemporaryDir dir;
    QString teskad, etak, project, emptyProject;
    Sources()
    {
        // Set first, so the project creation below and every later read of ORVANTA_HOME see the
        // temporary directory.
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        teskad = dir.filePath(QStringLiteral("teskad.db"));
        {
            // After generation, the second script numbers the pages. A parcel with N owners takes
            // MAX(1, (N + 29) / 30) pages, and B is the sum of the pages of all earlier parcels by
            // Tasno. The page is then B + 1 and the volume B / 100 + 1. Parcel 1 gets page 1 in
            // volume 1, and parcel 500 with 45 owners takes (45 + 29) / 30 = 2 pages. Page numbers
            // run on across volumes, so B = 150 gives page 151 in volume 2.
            orv::db::Connection c(teskad, orv::db::Connection::Mode::ReadWriteCreate);
            // Parcels 1 to 20,000 come from the recursive counter n, with block 100 + i / 200 and
            // number i % 200 + 1 (i = 450 gives block 102, number 51). Each parcel gets one page
            // row with volume and page 0. Owners come from joining n to k = 1..45 while k stays
            // within kOwnerCount, which refers to n.i and so works only where the counter is named
            // n. Parcel 7 gets 1 + 7 % 5 = 3 owners and parcel 500 gets 45. The first owner's
            // share is 'TAM' and owner k's is '1/k'.
            c.execScript(QStringLiteral(
                "CREATE TABLE Parsel (Tasno LONG, Ada LONG, Parsel LONG, Pafta TEXT, Cinsi TEXT, Hk TEXT, M2 TEXT, "
                "DM2 TEXT, Alan DOUBLE, Mevki TEXT, Mahalle TEXT, Koy TEXT, Il TEXT, Ilce TEXT);"
                "CREATE TABLE Kutuk (Tasno LONG, Cilt LONG, Sayfa LONG, Tarih TEXT);"
                "CREATE TABLE Malik (Tasno LONG, Sno LONG, \"Adı\" TEXT, \"Soyadı\" TEXT, Baba TEXT, Pay TEXT, NufYer TEXT, "
                "Cilt TEXT, Sayfa TEXT, Dogumtarihi TEXT, Uyruk TEXT);"
                "CREATE TABLE Beyanlar (Tasno LONG, Hak TEXT); CREATE TABLE Serhler (Tasno LONG, Hak TEXT);"
                "CREATE TABLE Haklar (Tasno LONG, Hak TEXT);"
                "CREATE TABLE Rehinler (Tasno LONG, Harf TEXT, Mahiyet TEXT, Adsoyad TEXT, Miktar DOUBLE, Faiz DOUBLE, "
                "Derece LONG, Muddet TEXT, Tarih TEXT, \"No\" LONG, \"Not\" TEXT);"
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO Parsel SELECT i, 100 + i / 200, i % 200 + 1, 'P' || (i / 1000), 'TARLA', CAST(i % 7 AS TEXT), "
                "'1234', '50', 1234.5 + i, 'MEVKİ ' || (i % 40), 'MERKEZ', 'KÖY', 'ANKARA', 'POLATLI' FROM n;"
                "INSERT INTO Kutuk SELECT Tasno, 0, 0, '01/02/2003' FROM Parsel;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000), "
                "o(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM o WHERE k < 45) "
                "INSERT INTO Malik SELECT n.i, o.k, 'AD' || o.k, 'SOYAD' || n.i, 'BABA', "
                "CASE WHEN o.k = 1 THEN 'TAM' ELSE '1/' || o.k END, 'POLATLI', '12', '34', '1950', 'TC' FROM n JOIN o ON o.k <= ")
                         + QString::fromLatin1(kOwnerCount) + QStringLiteral(";"
                "INSERT INTO Beyanlar SELECT Tasno, 'Beyan ' || Tasno FROM Parsel WHERE Tasno % 10 = 0;"
                "INSERT INTO Haklar SELECT Tasno, 'Hak ' || Tasno FROM Parsel WHERE Tasno % 20 = 0;"
                "INSERT INTO Rehinler SELECT Tasno, 'A', 'İpotek', 'BANKA', 1000, 10, 1, '5 YIL', '05/03/2001', 1, '' "
                "FROM Parsel WHERE Tasno % 50 = 0;"
                "COMMIT;"));
            // Volumes and pages as registration would give them: 30 owners a page, 100 pages a volume.
            c.execScript(QStringLiteral(
                "WITH P AS (SELECT Tasno, count(*) AS N FROM Malik GROUP BY Tasno), "
                "S AS (SELECT Tasno, COALESCE(SUM(MAX(1, (N + 29) / 30)) OVER (ORDER BY Tasno ROWS BETWEEN UNBOUNDED "
                "PRECEDING AND 1 PRECEDING), 0) AS B FROM P) "
                "UPDATE Kutuk SET Sayfa = S.B + 1, Cilt = S.B / 100 + 1 FROM S WHERE S.Tasno = Kutuk.Tasno;"));
        }
        // The E-TAK source holds 20,000 parcels, all in volume 1 with page equal to Tasno, plus
        // 40,000 persons, owner rows built from the same owner counts, and a right for every tenth
        // parcel.
        etak = dir.filePath(QStringLiteral("etak.db"));
        {
            orv::db::Connection c(etak, orv::db::Connection::Mode::ReadWriteCreate);
            // SENETSIZ is set only when i % 3 = 0 and BINAALAN only when i % 4 = 0; the CASE has
            // no ELSE, so other rows get NULL. Owner k of parcel i is person 1 + (7 i + k) %
            // 40000, so parcel 1, owner 1 is person 9. With about 60,000 owner rows over 40,000
            // persons, some persons recur. Each share is 1 over the parcel's owner count, and
            // owners after the third get VERISGRNO 1.
            c.execScript(QStringLiteral(
                "CREATE TABLE TarkadM (ILADI TEXT, ILCEADI TEXT, KOYMAH TEXT, KADMUD TEXT, KNTMUH TEXT, KADUYS TEXT);"
                "INSERT INTO TarkadM VALUES ('KONYA', 'EREĞLİ', 'KÖY', 'A B', 'C D', 'E F');"
                "CREATE TABLE tapu_b (TASNO LONG, ADA LONG, PARSEL LONG, PAFTA TEXT, CILT LONG, SAYFA LONG, MEVKI TEXT, "
                "CINSI TEXT, YUZOLCUM DOUBLE, KIYMET DOUBLE, KATSAYI DOUBLE, SENETSIZ DOUBLE, BINAALAN DOUBLE, BKATSAYI DOUBLE);"
                "CREATE TABLE MulkTable (TASNO LONG, KISINO LONG, PAY LONG, PAYDA LONG, VERISGRNO LONG);"
                "CREATE TABLE Kisi_b (KISINO LONG, KIMLINO TEXT, ADI TEXT, SOYADI TEXT, BABAADI TEXT, CINSIYET TEXT, "
                "NUFILC TEXT, DOGTAR TEXT, NUFCLT TEXT, NUFALE TEXT, ADRILC TEXT, ADRKYM TEXT);"
                "CREATE TABLE HAKAKT1 (TASNO LONG, ACIKLAMA1 TEXT, ACIKLAMA2 TEXT, ACIKLAMA3 TEXT, ACIKLAMA4 TEXT);"
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO tapu_b SELECT i, 100 + i / 200, i % 200 + 1, 'P', 1, i, 'MEVKİ ' || (i % 40), 'CİNS ' || (i % 9), "
                "1000 + i, 5000, 5, CASE WHEN i % 3 = 0 THEN 1000 + i END, CASE WHEN i % 4 = 0 THEN 80 END, 2 FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                "INSERT INTO Kisi_b SELECT i, NULL, 'AD' || i, 'SOYAD' || (i % 500), 'BABA', CASE WHEN i % 2 THEN 'E' ELSE 'K' END, "
                "'İLÇE', '1950', '1', '2', 'İLÇE', 'KÖY' FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000), "
                "o(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM o WHERE k < 45) "
                "INSERT INTO MulkTable SELECT n.i, 1 + (n.i * 7 + o.k) % 40000, 1, ") + QString::fromLatin1(kOwnerCount) +
                QStringLiteral(", CASE WHEN o.k > 3 THEN 1 ELSE 0 END FROM n JOIN o ON o.k <= ") + QString::fromLatin1(kOwnerCount) +
                QStringLiteral(";"
                "INSERT INTO HAKAKT1 SELECT TASNO, 'Hak', NULL, NULL, NULL FROM tapu_b WHERE TASNO % 10 = 0;"
                "COMMIT;"));
        }
        // Created once and kept empty; each E-TAK iteration copies it.
        emptyProject = orv::db::project::createProject(dir.filePath(QStringLiteral("bos")));
        project = dir.filePath(QStringLiteral("proje.tkdb"));
        // QFile::copy does not overwrite an existing file, but the directory is new, so this copy
        // goes through.
        QFile::copy(emptyProject, project);
    }
};

// Built on the first call, from the first benchmark before its timed loop, so generation is not
// timed.
Sources& sources()
{
    static Sources s;
    return s;
}

void teskad(benchmark::State& state, orv::importer::TeskadMember member)
{
    Sources& s = sources();
    orv::db::Connection c(s.project);
    orv::importer::SqliteSource source(s.teskad);
    orv::RecordingMessenger yes(true);
    orv::NullProgress p;
    orv::importer::TeskadResult r;
    for (auto _ : state) {
        // Each iteration writes into the shared project over whatever earlier runs left, and r
        // keeps the last result for the counters.
        r = orv::importer::importTeskad(c, source, member, yes, p);
        if (!r.ok)
            state.SkipWithError(qPrintable(yes.texts().join(QLatin1Char('\n'))));
    }
    state.counters["pages"] = r.pages;
    state.counters["owners"] = r.owners;
}

// The register rows a member writes, made once outside the timing and read, then inserted again
// by plain prepared statements in one transaction.
void bareRegister(benchmark::State& state, orv::importer::TeskadMember member)
{
    Sources& s = sources();
    orv::db::Connection c(s.project);
    {
        orv::importer::SqliteSource source(s.teskad);
        orv::RecordingMessenger yes(true);
        orv::NullProgress p;
        // The member's import runs once before the timing, with its result unchecked, so KUTUK_B
        // and MALIK_B hold exactly what that member writes.
        orv::importer::importTeskad(c, source, member, yes, p);
    }
    std::vector<QVariantList> pages, lines;
    // Reads all 18 page columns here and 10 owner-line columns below, both in ID order so the
    // re-insert keeps the same order.
    c.forEach(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, MEVKII, NITELIK, "
                             "MABAAT, K_PARSEL_ID, KOY, MAH, EDN_TRH FROM KUTUK_B ORDER BY ID"),
              {}, [&](orv::db::Statement& st) {
                  QVariantList v;
                  for (int i = 0; i < 18; ++i)
                      v << st.value(i);
                  pages.push_back(v);
              });
    c.forEach(QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, PAY, MALIK, NUF_KAY_YER, DOGUM_TRH, UYRUK, HANEKUTUK "
                             "FROM MALIK_B ORDER BY ID"),
              {}, [&](orv::db::Statement& st) {
                  QVariantList v;
                  for (int i = 0; i < 10; ++i)
                      v << st.value(i);
                  lines.push_back(v);
              });
    for (auto _ : state) {
        // The deletes run inside the transaction and the timing, so every iteration writes into
        // empty tables.
        c.execScript(QStringLiteral("BEGIN; DELETE FROM KUTUK_B; DELETE FROM MALIK_B;"));
        // Both statements are prepared inside the timed loop, once per iteration.
        orv::db::Statement page(c, QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, PAFTA, "
                                                  "YUZOLCUM, Ha, m, dm, MEVKII, NITELIK, MABAAT, K_PARSEL_ID, KOY, MAH, "
                                                  "EDN_TRH) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (const auto& v : pages) {
            page.bindAll(v);
            page.exec();
            page.reset();
        }
        orv::db::Statement line(c, QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, PAY, MALIK, "
                                                  "NUF_KAY_YER, DOGUM_TRH, UYRUK, HANEKUTUK) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (const auto& v : lines) {
            line.bindAll(v);
            line.exec();
            line.reset();
        }
        c.execScript(QStringLiteral("COMMIT"));
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["owners"] = static_cast<double>(lines.size());
}

void etak(benchmark::State& state)
{
    Sources& s = sources();
    orv::importer::SqliteSource source(s.etak);
    const QString target = s.dir.filePath(QStringLiteral("etak_hedef.tkdb"));
    orv::importer::EtakResult r;
    double vacuum = 0;
    for (auto _ : state) {
        // The file copy is paused out of the timing. The old target is removed first because
        // QFile::copy will not overwrite, so each iteration imports into a fresh empty project.
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(s.emptyProject, target);
        state.ResumeTiming();
        // Opened after timing resumes, so opening the connection is part of the measurement.
        orv::db::Connection c(target);
        orv::RecordingMessenger m;
        orv::NullProgress p;
        r = orv::importer::importEtak(c, source, orv::importer::EtakLayout::Old, m, p);
        if (!r.ok)
            state.SkipWithError(qPrintable(m.texts().join(QLatin1Char('\n'))));
        // The import is timed as a whole, compaction included; vacuumSeconds is summed here so its
        // share can be reported.
        vacuum += r.vacuumSeconds;
    }
    state.counters["parcels"] = r.parcels;
    state.counters["owners"] = r.owners;
    // kAvgIterations divides the sum by the iteration count, giving seconds of compaction per
    // import.
    state.counters["vacuum_s"] = benchmark::Counter(vacuum, benchmark::Counter::kAvgIterations);
}

// The persons, parcels and owners the E-TAK import wrote, inserted again by prepared statements in
// one transaction into a fresh copy of the empty project (the copy outside the timing).
void bareEtak(benchmark::State& state)
{
    Sources& s = sources();
    // This is the file the E-TAK benchmark left, so this benchmark must run after it, as the
    // registration order below ensures.
    const QString done = s.dir.filePath(QStringLiteral("etak_hedef.tkdb"));
    std::vector<QVariantList> persons, parcels, owners;
    {
        // Opened in a block so the connection closes before the timed loop starts copying files.
        orv::db::Connection c(done);
        auto read = [&](const QString& sql, int n, std::vector<QVariantList>& out) {
            c.forEach(sql, {}, [&](orv::db::Statement& st) {
                QVariantList v;
                for (int i = 0; i < n; ++i)
                    v << st.value(i);
                out.push_back(v);
            });
        };
        // The column counts passed to read must match each SELECT: 11, 16 and 4.
        read(QStringLiteral("SELECT KISI_ID, AD, SOYAD, BABAAD, CINSIYET, NUF_KAY_YER, DOGUM_TRH, CILT, SAYFA, ADRES, UYRUK "
                            "FROM KISI"), 11, persons);
        read(QStringLiteral("SELECT ID, ADA, PARSEL, PAFTA, CILT, SAYFA, SOKAK_MEVKI, NITELIK, YUZOLCUM, HARCA_ESAS_DEGER, "
                            "BIRIM_M2, BELGESIZ_KURU, BELGESIZ_TOPLAM, BINA_DEGERI, TESPIT, EDINIM FROM PARSEL"), 16, parcels);
        read(QStringLiteral("SELECT PARSEL_ID, KISI_ID, PAY, VIST_PAY FROM MALIK"), 4, owners);
    }
    const QString target = s.dir.filePath(QStringLiteral("bare_hedef.tkdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(s.emptyProject, target);
        state.ResumeTiming();
        orv::db::Connection c(target);
        // Any KISI rows the empty project copy holds are deleted inside the timed transaction
        // before the copied persons go in with their own KISI_ID values.
        c.execScript(QStringLiteral("BEGIN; DELETE FROM KISI;"));
        // Prepares one statement per table and runs it once per stored row.
        auto insert = [&](const QString& sql, const std::vector<QVariantList>& rows) {
            orv::db::Statement st(c, sql);
            for (const auto& v : rows) {
                st.bindAll(v);
                st.exec();
                st.reset();
            }
        };
        insert(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, NUF_KAY_YER, DOGUM_TRH, CILT, SAYFA, "
                              "ADRES, UYRUK) VALUES (?,?,?,?,?,?,?,?,?,?,?)"), persons);
        insert(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, PAFTA, CILT, SAYFA, SOKAK_MEVKI, NITELIK, YUZOLCUM, "
                              "HARCA_ESAS_DEGER, BIRIM_M2, BELGESIZ_KURU, BELGESIZ_TOPLAM, BINA_DEGERI, TESPIT, EDINIM) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), parcels);
        insert(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (?,?,?,?)"), owners);
        c.execScript(QStringLiteral("COMMIT"));
    }
    state.counters["parcels"] = static_cast<double>(parcels.size());
    state.counters["owners"] = static_cast<double>(owners.size());
}

} // namespace

// Each bare benchmark is registered right after the import it copies, since it reads what that
// import left. Each runs one iteration.
BENCHMARK_CAPTURE(teskad, with_pages, orv::importer::TeskadMember::WithPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bareRegister, with_pages, orv::importer::TeskadMember::WithPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(teskad, without_pages, orv::importer::TeskadMember::WithoutPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bareRegister, without_pages, orv::importer::TeskadMember::WithoutPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(teskad, pages_only, orv::importer::TeskadMember::PagesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bareRegister, pages_only, orv::importer::TeskadMember::PagesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(etak)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bareEtak)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Only a core application is created here; the sources are built on the first benchmark call.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
