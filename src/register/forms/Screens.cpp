#include "register/forms/Screens.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"
#include "register/LargeRegister.h"
#include "register/PageMaintenance.h"
#include "register/SmallRegister.h"

#include <functional>

namespace orv::reg {
namespace {

// Runs `command` on the open project; refreshes the open register datasets when it wrote.
void onOpenProject(app::ScreenEnv& env, const std::function<bool(db::Connection&, AppContext&)>& command)
{
    AppContext& ctx = env.ctx;
    if (!ctx.dm || !ctx.dm->isConnected()) {
        ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    try {
        if (!command(ctx.dm->Conn(), ctx))
            return;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return;
    }
    for (const char* name :
         {"KUTUK_B", "MALIK_B", "K_KUTUK", "MALIK_K", "KUTUK_BB", "K_KUTUKB", "K_HAKLAR", "K_REHINLER", "K_BEYANLAR"})
        if (auto* ds = ctx.dm->dataset(QString::fromLatin1(name)); ds && ds->isActive())
            ds->refresh();
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BuyukKutuk"), [](app::ScreenEnv& env) {
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) {
            return prepareLargeRegister(c, ctx.messenger, ctx.progress).ok;
        });
    });
    registry.add(QStringLiteral("KucukKutuk"), [](app::ScreenEnv& env) {
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) {
            return prepareSmallRegister(c, ctx.messenger, ctx.progress).ok;
        });
    });
    registry.add(QStringLiteral("BosSayfaEkle"), [](app::ScreenEnv& env) {
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) { return addBlankPages(c, ctx.messenger) > 0; });
    });
    registry.add(QStringLiteral("HaklariLinkle"), [](app::ScreenEnv& env) {
        onOpenProject(env,
                      [](db::Connection& c, AppContext& ctx) { return linkPages(c, ctx.messenger, ctx.progress) > 0; });
    });
}

} // namespace orv::reg
