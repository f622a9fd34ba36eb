#include "merge/forms/Screens.h"

#include "gui/MdiChild.h"
#include "gui/ScreenRegistry.h"
#include "merge/forms/UnitBirlestir.h"
#include "merge/forms/UnitKopyala.h"

namespace orv::merge {

void registerScreens(gui::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ProjeBirlestir"),
                 [](gui::ScreenEnv& env) { gui::showMdiChild(env, new TFrmBirlestir(env.ctx)); });
    registry.add(QStringLiteral("KOPYALA"), [](gui::ScreenEnv& env) { gui::showMdiChild(env, new TFrmKopyala(env.ctx)); });
}

namespace {
// TEMPORARY until explicit registration lands
const struct MergeScreens {
    MergeScreens() { registerScreens(gui::ScreenRegistry::instance()); }
} mergeScreens;
} // namespace

} // namespace orv::merge
