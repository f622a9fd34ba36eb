// Opening a work area as the user does, on generated areas of 1,000, 20,000 and 60,000 parcels:
//  - BM_OpenProject: "Proje Aç" end to end, as `orvanta-cli open` runs it (compaction,
//    preparation, the data module with its record rules made ready), against BM_Compact, the
//    compaction alone, which every opening does and nothing can beat;
//  - BM_OpenToMinutes: the same, then the first screen, "Tutanak Ana Ekranı", built, shown and
//    painted under the shipped skin.
// Opening time should grow far slower than the work area: 60k/20k well under the size ratio.
// The work areas come from the same generator as `orvanta-cli generate`, with a fixed seed.

#include "app/ProjectFiles.h"
#include "app/ProjectSession.h"
#include "app/Skins.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/Template.h"
#include "db/rules/RecordRules.h"
#include "minutes/forms/UnitTutanakPage.h"
#include "sample/SampleGenerator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace orv;

namespace {

struct Area {
    QTemporaryDir dir;
    QString path;

    explicit Area(int parcels)
    {
        path = db::project::createProject(dir.filePath(QStringLiteral("alan")));
        db::Connection c(path);
        NullProgress progress;
        sample::generateSample(c, {parcels, 1}, progress);
    }
};

const Area& area(int parcels)
{
    static std::map<int, std::unique_ptr<Area>> areas;
    auto& a = areas[parcels];
    if (!a)
        a = std::make_unique<Area>(parcels);
    return *a;
}

// One opening: the data module, its record rules, "Proje Aç"; then the screen when asked.
void openOnce(benchmark::State& state, const QString& path, bool minutesScreen)
{
    AppState appState;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    AppContext ctx{appState, messenger, progress, &dm};
    db::rules::attachRecordRules(dm, ctx);
    if (!app::openProject(path, messenger, app::dataModuleHooks(dm, ctx)).ok) {
        state.SkipWithError("project did not open");
        return;
    }
    if (minutesScreen) {
        auto* w = new minutes::TFrmTutanakPage(ctx);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1280, 800);
        w->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->grab());
        state.PauseTiming();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.PauseTiming(); // closing is not part of opening
    dm.disconnect();
    state.ResumeTiming();
}

void BM_OpenProject(benchmark::State& state)
{
    const Area& a = area(static_cast<int>(state.range(0)));
    for (auto _ : state)
        openOnce(state, a.path, false);
    state.counters["parcels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenProject)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenToMinutes(benchmark::State& state)
{
    const Area& a = area(static_cast<int>(state.range(0)));
    for (auto _ : state)
        openOnce(state, a.path, true);
    state.counters["parcels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenToMinutes)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the compaction every opening starts with.
void BM_Compact(benchmark::State& state)
{
    const Area& a = area(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        db::Connection c(a.path);
        c.vacuum();
    }
    state.counters["parcels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Compact)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVANTA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // The look users get: the shipped default skin.
    if (const auto skin = app::readSkin(QStringLiteral(ORVANTA_SOURCE_DIR "/data/program/tema/") + app::defaultSkinName()))
        app.setStyleSheet(*skin);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
