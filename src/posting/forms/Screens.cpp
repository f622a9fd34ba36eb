#include "posting/forms/Screens.h"

#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"
#include "posting/PostingBuilder.h"
#include "posting/forms/UnitFast.h"

namespace orv::posting {
namespace {

// Builds the posting (asking first when the table has rows) and opens a new output window.
void buildAndShow(app::ScreenEnv& env, PostingMode mode)
{
    AppContext& ctx = env.ctx;
    if (!ctx.dm || !ctx.dm->isConnected()) {
        ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    const PostingResult r = PostingBuilder(ctx.dm->Conn(), ctx.state, ctx.messenger, ctx.progress).build(mode);
    if (!r.ok())
        return;
    if (db::Dataset* aski = ctx.dm->dataset(QStringLiteral("ASKI")); aski && aski->isActive())
        aski->refresh();
    ctx.state.reportName = QStringLiteral("RPASKI");
    // The output window opens its preview and grid beside itself; it keeps a copy of the place.
    auto* placement = new app::ScreenEnv(env);
    auto* window = new TFrmFast(ctx, placement);
    QObject::connect(window, &QObject::destroyed, [placement] { delete placement; });
    app::showMdiChild(env, window);
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("RPASKI"), [](app::ScreenEnv& env) { buildAndShow(env, PostingMode::Ordinary); });
    registry.add(QStringLiteral("OrmanAski"), [](app::ScreenEnv& env) { buildAndShow(env, PostingMode::Forest); });
}

} // namespace orv::posting
