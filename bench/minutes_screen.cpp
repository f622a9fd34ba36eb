// The minutes entry screen ("Tutanak Ana Ekranı") on generated work areas of 1,000, 20,000 and
// 60,000 parcels, offscreen, under the shipped skin (a style sheet changes how much Qt measures):
//  - opening the screen (built, shown, painted once): every size should cost about the same, the
//    first opening after the project opened (nothing read yet) as well as a later one;
//  - opening the details window on the 20,000-parcel area;
//  - one "next parcel" step with every grid of the screen repainted (the grids of hidden tabs
//    are rendered too), with the parcel tab or the users tab in front;
//  - applying a skin with both screens open.
// The work areas come from the same generator as `orvanta-cli generate`, with a fixed seed.

#include "app/ProjectSession.h"
#include "app/Skins.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "app/forms/UnitSkin.h"
#include "gui/DatasetGrid.h"
#include "minutes/forms/UnitTutanakDY.h"
#include "minutes/forms/UnitTutanakPage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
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
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    db::TFrmDm dm;

    explicit Area(int parcels)
    {
        qputenv("ORVANTA_HOME", dir.path().toUtf8());
        path = db::project::createProject(dir.filePath(QStringLiteral("alan")));
        {
            db::Connection c(path);
            sample::generateSample(c, {parcels, 1}, progress);
        }
        ctx.dm = &dm;
        db::rules::attachRecordRules(dm, ctx);
        if (!app::prepareDataModule(dm, path, ctx))
            std::abort();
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

// Paints every grid of the screen, as the user would see it on whichever tab.
void paintGrids(const minutes::TFrmTutanakPage& w, QImage& canvas)
{
    for (gui::DatasetGrid* g : w.findChildren<gui::DatasetGrid*>()) {
        QPainter painter(&canvas);
        g->view()->viewport()->render(&painter);
    }
}

// A new window of the screen, built, shown and painted as the user first sees it.
template <typename Screen>
Screen* showPainted(AppContext& ctx)
{
    auto* w = new Screen(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w->grab());
    return w;
}

// Opens and paints a new window of the screen on the area's first parcel, as often as asked.
template <typename Screen>
void openRepeatedly(benchmark::State& state, Area& a)
{
    a.dm.Parsel().first();
    for (auto _ : state) {
        auto* w = showPainted<Screen>(a.ctx);
        state.PauseTiming();
        // Nothing the screen set as a default is kept between openings.
        a.dm.cancelAll();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenScreen(benchmark::State& state)
{
    Area& a = area(static_cast<int>(state.range(0)));
    openRepeatedly<minutes::TFrmTutanakPage>(state, a);
    state.counters["parcels"] = a.dm.Parsel().recordCount();
}
BENCHMARK(BM_OpenScreen)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first opening after the project is opened, as a start straight into the screen gives it:
// a data module fresh from preparing (nothing read yet) each time; preparing is not timed.
void BM_FirstOpen(benchmark::State& state)
{
    Area& a = area(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = std::make_unique<db::TFrmDm>();
        AppContext ctx{a.state, a.messenger, a.progress};
        ctx.dm = dm.get();
        db::rules::attachRecordRules(*dm, ctx);
        if (!app::prepareDataModule(*dm, a.path, ctx))
            std::abort();
        state.ResumeTiming();
        auto* w = showPainted<minutes::TFrmTutanakPage>(ctx);
        state.PauseTiming();
        dm->cancelAll();
        delete w;
        QApplication::processEvents();
        dm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpen)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The details window ("Tutanak Detayları", F4) holds a dozen person lookups of its own.
void BM_OpenDetails(benchmark::State& state)
{
    openRepeatedly<minutes::TFrmTutanakDY>(state, area(20000));
}
BENCHMARK(BM_OpenDetails)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_NextParcel(benchmark::State& state)
{
    Area& a = area(20000);
    minutes::TFrmTutanakPage w(a.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1280, 800);
    w.show();
    w.tabs()->setCurrentIndex(static_cast<int>(state.range(0)));
    QApplication::processEvents();
    a.dm.cancelAll();
    db::Dataset& parsel = a.dm.Parsel();
    parsel.first();
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (!parsel.next())
            parsel.first();
        QApplication::processEvents();
        paintGrids(w, canvas);
    }
    a.dm.cancelAll();
    state.SetLabel(state.range(0) == 0 ? "parcel tab" : "users tab");
}
BENCHMARK(BM_NextParcel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "Tema Seç" with the minutes screen and its details open on the 20,000-parcel area: putting a
// shipped skin on every widget and painting the screens (Arg 1), against painting them alone
// (Arg 0, the bare work every change of the picture costs).
void BM_ApplySkin(benchmark::State& state)
{
    Area& a = area(20000);
    minutes::TFrmTutanakPage page(a.ctx);
    minutes::TFrmTutanakDY details(a.ctx);
    for (QWidget* w : {static_cast<QWidget*>(&page), static_cast<QWidget*>(&details)}) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1280, 800);
        w->show();
    }
    QApplication::processEvents();
    QStringList skins;
    for (const char* name : {"Gece.skn", "Ampix2.skn"}) {
        QFile f(QStringLiteral(ORVANTA_SOURCE_DIR "/data/program/tema/") + QString::fromUtf8(name));
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        skins << QString::fromUtf8(f.readAll());
    }
    int i = 0;
    for (auto _ : state) {
        if (state.range(0) == 1)
            app::applySkinStyleSheet(skins[i++ % 2]);
        benchmark::DoNotOptimize(page.grab());
        benchmark::DoNotOptimize(details.grab());
    }
    app::applySkinStyleSheet(QString());
    a.dm.cancelAll();
    state.SetLabel(state.range(0) == 1 ? "skin applied and painted" : "painted only");
}
BENCHMARK(BM_ApplySkin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const auto skin = app::readSkin(QStringLiteral(ORVANTA_SOURCE_DIR "/data/program/tema/") + app::defaultSkinName()))
        app.setStyleSheet(*skin);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
