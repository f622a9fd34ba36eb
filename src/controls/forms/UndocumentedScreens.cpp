#include "controls/forms/UndocumentedScreens.h"

#include "controls/UndocumentedControl.h"
#include "controls/forms/UnitBelgesizKontrol.h"
#include "controls/forms/UnitKuru.h"
#include "db/UnitDM.h"
#include "gui/MdiChild.h"

namespace orv::controls {

namespace {

template <typename Screen>
gui::ScreenOpener child()
{
    return [](gui::ScreenEnv& env) {
        if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
            env.ctx.messenger.error(QStringLiteral("Açık proje yok."));
            return;
        }
        gui::showMdiChild(env, new Screen(env.ctx));
    };
}

} // namespace

void registerUndocumentedScreens(gui::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BelgesizMiktar"), child<forms::TFrmBelgesizKontrol>());
    registry.add(QStringLiteral("SuluKuru"), child<forms::TFrmKuru>());
    // Run after every click of the switch: the lists follow the source it now names.
    registry.add(QStringLiteral("BelgesizMalik"), [](gui::ScreenEnv& env) {
        if (env.ctx.dm && env.ctx.dm->isConnected())
            applyUndocumentedSource(*env.ctx.dm, env.ctx.state);
    });
}

// TEMPORARY until explicit registration lands
namespace {
const bool registered = [] {
    registerUndocumentedScreens(gui::ScreenRegistry::instance());
    return true;
}();
} // namespace

} // namespace orv::controls
