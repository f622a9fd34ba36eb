/*
 * Registers the deed screens: first those of the title-deed unit, then the survey folder under
 * RPFEN, which opens only when a connected data module exists.
 */
#include "deeds/forms/Screens.h"

#include "app/forms/MdiChild.h"
#include "db/DataModule.h"
#include "deeds/forms/UnitFen.h"
#include "deeds/forms/UnitTapuSenet.h"

namespace orv::deeds {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerTapuSenetScreens(registry);
    registry.add(QStringLiteral("RPFEN"), [](app::ScreenEnv& env) {
        if (env.ctx.dm && env.ctx.dm->isConnected())
            app::showMdiChild(env, new forms::TFrmFen(env));
    });
}

} // namespace orv::deeds
