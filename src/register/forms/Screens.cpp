/*
 * Binds the register menu actions to the screen registry. Writing commands go through
 * onOpenProject, which refuses when no project is open, turns a database error into a message, and
 * refreshes the open register datasets only when the command reports success. Window actions check
 * for a project with projectOpen and open an MDI child; the print windows then show the large
 * book's left side at once.
 */
#include "register/forms/Screens.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"
#include "register/LargeRegister.h"
#include "register/PageMaintenance.h"
#include "register/SmallRegister.h"
#include "register/forms/UnitKutuk.h"
#include "register/forms/UnitKutukbos.h"
#include "register/forms/UnitRpSet.h"
#include "register/forms/UnitTescil.h"
#include "app/forms/MdiChild.h"

#include <QMdiSubWindow>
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
        // A false result (refused, cancelled or nothing done) skips the refresh.
        if (!command(ctx.dm->Conn(), ctx))
            return;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return;
    }
    // Only datasets that are already active are refreshed; the others are left alone.
    for (const char* name :
         {"KUTUK_B", "MALIK_B", "K_KUTUK", "MALIK_K", "KUTUK_BB", "K_KUTUKB", "K_HAKLAR", "K_REHINLER", "K_BEYANLAR"})
        if (auto* ds = ctx.dm->dataset(QString::fromLatin1(name)); ds && ds->isActive())
            ds->refresh();
}

bool projectOpen(app::ScreenEnv& env)
{
    if (env.ctx.dm && env.ctx.dm->isConnected())
        return true;
    env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
    return false;
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BuyukKutuk"), [](app::ScreenEnv& env) {
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) {
            // Success is the ok flag, so a cancelled or refused preparation refreshes nothing.
            return prepareLargeRegister(c, ctx.messenger, ctx.progress).ok;
        });
    });
    registry.add(QStringLiteral("KucukKutuk"), [](app::ScreenEnv& env) {
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) {
            return prepareSmallRegister(c, ctx.messenger, ctx.progress).ok;
        });
    });
    registry.add(QStringLiteral("Tescil"), [](app::ScreenEnv& env) {
        // When showMdiChild returns no sub-window, nothing is maximized.
        if (projectOpen(env))
            if (QMdiSubWindow* sub = app::showMdiChild(env, new forms::TFrmTescil(env.ctx)))
                sub->showMaximized();
    });
    registry.add(QStringLiteral("TapuKutugu"), [](app::ScreenEnv& env) {
        if (!projectOpen(env))
            return;
        auto* w = new forms::TFrmKutuk(env.ctx);
        app::showMdiChild(env, w);
        // Shows the large book's left side at once, so the window opens with a report.
        w->showReport(RegisterKind::Large, RegisterSide::Left);
    });
    registry.add(QStringLiteral("KutukBos"), [](app::ScreenEnv& env) {
        if (!projectOpen(env))
            return;
        // The register tables must be there; their rows are read afresh at every show.
        db::Connection& conn = env.ctx.dm->Conn();
        // The first missing table stops the action with a message that names it, and no window is
        // opened.
        for (const char* table : {"KUTUK_B", "MALIK_B", "K_KUTUK", "MALIK_K", "KUTUK_HAKLAR", "KUTUK_REHINLER"})
            if (!conn.hasTable(QString::fromLatin1(table))) {
                env.ctx.messenger.error(QStringLiteral("Projede %1 tablosu yok; önce \"Büyük Kütük Hazırla\" "
                                                       "çalıştırılmalıdır.")
                                            .arg(QString::fromLatin1(table)));
                return;
            }
        auto* w = new forms::TFrmKutukbos(env.ctx);
        app::showMdiChild(env, w);
        w->showReport(RegisterKind::Large, RegisterSide::Left);
    });
    registry.add(QStringLiteral("RapSet"), [](app::ScreenEnv& env) {
        // Opens with no project check; the settings window reads only the settings file.
        app::showMdiChild(env, new forms::TFrmRpSet(env.ctx));
    });
    registry.add(QStringLiteral("BosSayfaEkle"), [](app::ScreenEnv& env) {
        // Only a count above 0 triggers the refresh.
        onOpenProject(env, [](db::Connection& c, AppContext& ctx) { return addBlankPages(c, ctx.messenger) > 0; });
    });
    registry.add(QStringLiteral("HaklariLinkle"), [](app::ScreenEnv& env) {
        onOpenProject(env,
                      [](db::Connection& c, AppContext& ctx) { return linkPages(c, ctx.messenger, ctx.progress) > 0; });
    });
}

} // namespace orv::reg
