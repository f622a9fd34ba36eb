// Project merge of two generated 20,000-parcel work areas (different seeds) against the bare work
// it bounds: the same file copy and INSERT … SELECT copies of the same tables from the attached
// second file, without remapping. Then "Bilgi Kopyala" with every box onto a block of 500 parcels.
// Prints the ratio and the peak memory (getrusage).

#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "merge/CopyInfo.h"
#include "merge/ProjectMerge.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

using namespace orv;

namespace {

// Parcels generated in each of the two work areas; the areas differ only in the seed (1 and 2)
// passed with this count to generateSample.
constexpr int kParcels = 20000;
// The block file gets kBlock + 1 parcels (IDs 1 to 501), and BM_CopyInfoBlock counts a run as good
// only when copyInfo reports exactly kBlock copies, one fewer than the parcels inserted.
constexpr int kBlock = 500;

// Adjusted real time of each run, keyed by its full benchmark name; RatioReporter fills it and
// main reads it to print the ratio.
std::map<std::string, double> g_ns;

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. The figure is the
    // peak of the whole process, so each later benchmark reports at least the peak of the earlier
    // ones.
    return double(u.ru_maxrss) / 1024.0;
}

// The tables the merge carries, with their key column.
const std::vector<std::pair<const char*, const char*>> kCarried = {
    {"KISI", "KISI_ID"},  {"PARSEL", "ID"}, {"PARSEL_TUTANAK", ""}, {"DAVA", "ID"}, {"EK_BELGELER", "ID"},
    {"EMLAK_BEYANI", "ID"}, {"HAKLAR", "ID"}, {"HIBE", "ID"}, {"INTIKAL_ISTIRAK_BELGE", "ID"},
    {"INTIKAL_MUSTEREK_BELGE", "ID"}, {"INTIKAL_TAKSIM_BELGE", "ID"}, {"ITIRAZ", "ID"}, {"MALIK", "ID"}, {"OLU", "ID"},
    {"BELGESIZ", "ID"}, {"REHINLER", "ID"}, {"SATIS", "ID"}, {"VERGILI", "ID"}, {"TANIKLAR", "ID"}, {"TAPULU", "ID"},
    {"KOMISYON_T", ""}, {"BINA", "ID"}, {"MIRASCILAR", "ID"}, {"TAPU_GELEN", "ID"}, {"TAPU_HAKLAR", "ID"},
    {"TAPU_REHINLER", "ID"}};

struct Areas {
    QTemporaryDir dir;
    QString first, second, block;

    Areas()
    {
        NullProgress none;
        first = db::project::createProject(dir.filePath(QStringLiteral("bir.tkdb")));
        second = db::project::createProject(dir.filePath(QStringLiteral("iki.tkdb")));
        {
            db::Connection c(first);
            sample::generateSample(c, {kParcels, 1}, none);
        }
        {
            db::Connection c(second);
            sample::generateSample(c, {kParcels, 2}, none);
        }
        block = db::project::createProject(dir.filePath(QStringLiteral("ada.tkdb")));
        db::Connection c(block);
        // One transaction around the 501 parcel inserts and the script, so they commit together at
        // the end.
        db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO KISI (KISI_ID, AD) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
        // Parcel numbers equal the IDs, all in ADA 1: for kBlock = 500 this inserts IDs 1 through
        // 501.
        for (int p = 1; p <= kBlock + 1; ++p)
            c.execute(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, YUZOLCUM, KURU) VALUES (?, 1, ?, 4, 1000, 1)"), {p, p});
        // Only parcel 1 gets rows in the dependent tables, one or two per table, so copyInfo has
        // data in each of them to copy.
        c.execScript(QStringLiteral(
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (1, 2, 1);"
            "INSERT INTO OLU (ID, PARSEL_ID, KISI_ID) VALUES (1, 1, 3);"
            "INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 1, 2), (1, 2, 3);"
            "INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (1, '1 Ada 1 Parsel metni', '1 Ada  1 Parsel ');"
            "INSERT INTO KOMISYON_T (PARSEL_ID, KOMISYON) VALUES (1, 'k');"
            "INSERT INTO TAPULU (PARSEL_ID, KISI_ID, SIRA) VALUES (1, 1, '1');"
            "INSERT INTO VERGILI (PARSEL_ID, KISI_ID, YILI) VALUES (1, 1, 1990);"
            "INSERT INTO EMLAK_BEYANI (PARSEL_ID, KISI_ID) VALUES (1, 2);"
            "INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID) VALUES (1, 1, 2);"
            "INSERT INTO SATIS (PARSEL_ID, SATAN_KISI_ID, ALAN_KISI_ID) VALUES (1, 2, 1);"
            "INSERT INTO INTIKAL_ISTIRAK_BELGE (PARSEL_ID, BELGE) VALUES (1, 'b');"
            "INSERT INTO INTIKAL_MUSTEREK_BELGE (PARSEL_ID, BELGE) VALUES (1, 'b');"
            "INSERT INTO INTIKAL_TAKSIM_BELGE (PARSEL_ID, BELGE) VALUES (1, 'b');"
            "INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, SERH, BEYANLAR) VALUES (1, 'h', 's', 'b');"
            "INSERT INTO EK_BELGELER (PARSEL_ID, CESIT) VALUES (1, 'Kroki');"
            "INSERT INTO REHINLER (PARSEL_ID, HARF, KISI_ID) VALUES (1, 'A', 3);"));
        tx.commit();
    }
};

// Function-local static, built on the first call; main calls it before the benchmarks run, so
// generating the areas is never timed.
Areas& areas()
{
    static Areas a;
    return a;
}

void BM_Merge(benchmark::State& state)
{
    const QString out = areas().dir.filePath(QStringLiteral("birles.tkdb"));
    for (auto _ : state) {
        RecordingMessenger m(true);
        NullProgress p;
        const merge::MergeResult r = merge::mergeFiles({areas().first, areas().second, out, false, {}}, m, p);
        if (!r.ok)
            state.SkipWithError(r.error.toStdString().c_str());
        // The merged file is removed outside the timed part, so each merge writes a new file.
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb();
}

// The same file copy, then every carried table copied whole from the attached file.
void BM_BareCopy(benchmark::State& state)
{
    const QString out = areas().dir.filePath(QStringLiteral("bare.tkdb"));
    for (auto _ : state) {
        {
            // VACUUM INTO writes a compacted copy of the first area to out. The read-only
            // connection lives in its own scope, so it is gone before out is opened.
            db::Connection first(areas().first, db::Connection::Mode::ReadOnly);
            first.execute(QStringLiteral("VACUUM INTO ?"), {out});
        }
        db::Connection c(out);
        QUrl uri = QUrl::fromLocalFile(areas().second);
        // The second area is attached through a file URI with mode=ro, so the copy only reads from
        // it.
        uri.setQuery(QStringLiteral("mode=ro"));
        c.execute(QStringLiteral("ATTACH DATABASE ? AS s"), {uri.toString(QUrl::FullyEncoded)});
        db::Transaction tx(c);
        // For each carried table, every column except its key is copied, compared
        // case-insensitively, so keys are not taken from s; an empty key, as for PARSEL_TUTANAK
        // and KOMISYON_T, means every column is copied.
        for (const auto& [table, key] : kCarried) {
            QStringList cols;
            for (const db::ColumnInfo& col : c.columns(QString::fromLatin1(table)))
                if (col.name.compare(QLatin1String(key), Qt::CaseInsensitive) != 0)
                    cols << QStringLiteral("\"%1\"").arg(col.name);
            // The same quoted column list serves both sides, for example INSERT INTO main.PARSEL
            // ("ADA",…) SELECT "ADA",… FROM s.PARSEL; the table must have those columns in both
            // files.
            c.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM s.%1").arg(QLatin1String(table), cols.join(',')));
        }
        tx.commit();
        // Closing and removing the copy are untimed, matching BM_Merge.
        state.PauseTiming();
        c.close();
        QFile::remove(out);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb();
}

void BM_CopyInfoBlock(benchmark::State& state)
{
    merge::CopyOptions o{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("*"), {}};
    // Every copy item is selected, as when every box is ticked.
    for (const auto& n : merge::copyItemNames())
        o.items.insert(n.item);
    const QString work = areas().dir.filePath(QStringLiteral("ada-kopya.tkdb"));
    for (auto _ : state) {
        // The work file is refreshed from the block outside the timing, so every iteration starts
        // from the same 501-parcel file.
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(areas().block, work);
        {
            db::Connection c(work);
            RecordingMessenger m(true);
            NullProgress p;
            // Only copyInfo is timed. The pause that follows lasts past the closing brace, so
            // opening and destroying the connection stay untimed.
            state.ResumeTiming();
            const merge::CopyResult r = merge::copyInfo(c, o, m, p);
            if (r.copied != kBlock)
                state.SkipWithError("copy");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb();
}

// Prints as the console reporter does, then records each run's adjusted real time in g_ns.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            g_ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

// A fixed count of three iterations adds "/iterations:3" to each name, and main looks the runs up
// under those names.
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyInfoBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    areas();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is printed only when both runs are present and the bare time is above zero, for
    // example not when a filter runs just one of them.
    if (g_ns.count("BM_Merge/iterations:3") && g_ns.count("BM_BareCopy/iterations:3") && g_ns["BM_BareCopy/iterations:3"] > 0)
        std::printf("BM_Merge / BM_BareCopy = %.2f\n", g_ns["BM_Merge/iterations:3"] / g_ns["BM_BareCopy/iterations:3"]);
    std::printf("peak memory: %.1f MB\n", peakMb());
    benchmark::Shutdown();
    return 0;
}
