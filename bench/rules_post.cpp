// Posting one parcel, one owner row and one detail row through the data module with every record
// rule attached, on a generated work area of 1,000 and of 20,000 parcels. Each post must cost the
// same whatever the size of the area: the rules look up by key and index, and a posted parcel is
// moved to its place instead of re-reading and re-sorting the whole parcel table.
#include "common/AppContext.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace orv;

namespace {

struct Area {
    QTemporaryDir dir;
    QString path;
    AppState state;
    RecordingMessenger messenger{true};
    NullProgress progress;
    AppContext ctx{state, messenger, progress, nullptr};
    db::TFrmDm dm;
    QVariant parcelId;
    QVariant ownerId;
    QVariant detailId;

    explicit Area(int parcels)
    {
        path = db::project::createProject(dir.filePath(QStringLiteral("alan")));
        {
            db::Connection c(path);
            sample::SampleOptions o;
            o.parcels = parcels;
            o.seed = 7;
            sample::generateSample(c, o, progress);
            // One parcel in the middle of the order carries the rows the posts change.
            parcelId = c.scalar(QStringLiteral("SELECT ID FROM PARSEL ORDER BY ADA, PARSEL LIMIT 1 OFFSET ?"), {parcels / 2});
            c.execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 0, TESPIT = 4, EDINIM = 1 WHERE ID = ?"), {parcelId});
            c.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (?, 1, 1, 1)"), {parcelId});
            ownerId = c.lastInsertRowId();
            c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (?, 'şerh')"), {parcelId});
            detailId = c.lastInsertRowId();
        }
        ctx.dm = &dm;
        db::rules::attachRecordRules(dm, ctx);
        dm.connectTo(path);
        dm.openAll();
        dm.Parsel().locate(QStringLiteral("ID"), parcelId);
    }
};

Area& area(int parcels)
{
    static std::map<int, std::unique_ptr<Area>> areas;
    auto& a = areas[parcels];
    if (!a)
        a = std::make_unique<Area>(parcels);
    return *a;
}

void BM_PostParcel(benchmark::State& s)
{
    Area& a = area(static_cast<int>(s.range(0)));
    db::Dataset& p = a.dm.Parsel();
    p.locate(QStringLiteral("ID"), a.parcelId);
    int i = 0;
    for (auto _ : s) {
        p.setValue(QStringLiteral("YUZOLCUM"), 1000.0 + (++i % 2));
        if (p.post() != db::PostResult::Posted)
            s.SkipWithError("parcel not posted");
    }
}

void BM_PostOwner(benchmark::State& s)
{
    Area& a = area(static_cast<int>(s.range(0)));
    a.dm.Parsel().locate(QStringLiteral("ID"), a.parcelId);
    db::Dataset& m = a.dm.Malik();
    m.locate(QStringLiteral("ID"), a.ownerId);
    int i = 0;
    for (auto _ : s) {
        m.setValue(QStringLiteral("PAY"), (++i % 2) ? 3 : 1);
        if (m.post() != db::PostResult::Posted)
            s.SkipWithError("owner not posted");
    }
}

void BM_PostDetail(benchmark::State& s)
{
    Area& a = area(static_cast<int>(s.range(0)));
    a.dm.Parsel().locate(QStringLiteral("ID"), a.parcelId);
    db::Dataset& h = a.dm.ds(QStringLiteral("Haklar"));
    h.locate(QStringLiteral("ID"), a.detailId);
    int i = 0;
    for (auto _ : s) {
        h.setValue(QStringLiteral("SERH"), QStringLiteral("şerh %1").arg(++i % 2));
        if (h.post() != db::PostResult::Posted)
            s.SkipWithError("detail row not posted");
    }
}

// A new parcel: the duplicate look-up, the defaults and its place in the order.
void BM_AddParcel(benchmark::State& s)
{
    Area& a = area(static_cast<int>(s.range(0)));
    db::Dataset& p = a.dm.Parsel();
    int i = 0;
    for (auto _ : s) {
        p.append();
        p.setValue(QStringLiteral("ADA"), 90000 + (++i));
        p.setValue(QStringLiteral("PARSEL"), 1);
        p.setValue(QStringLiteral("YUZOLCUM"), 500.0);
        if (p.post() != db::PostResult::Posted)
            s.SkipWithError("parcel not added");
    }
}

BENCHMARK(BM_PostParcel)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostOwner)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostDetail)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddParcel)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
