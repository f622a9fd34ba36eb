/*
 * Registers the merge and copy screens under their action names; each factory builds a new form on
 * the environment's context and hands it to app::showMdiChild.
 */
#include "merge/forms/Screens.h"

#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"
#include "merge/forms/UnitBirlestir.h"
#include "merge/forms/UnitKopyala.h"

namespace orv::merge {

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ProjeBirlestir"),
                 [](app::ScreenEnv& env) { app::showMdiChild(env, new TFrmBirlestir(env.ctx)); });
    registry.add(QStringLiteral("KOPYALA"), [](app::ScreenEnv& env) { app::showMdiChild(env, new TFrmKopyala(env.ctx)); });
}

} // namespace orv::merge
