/*
 * Registers the building, fee and undocumented-owner control screens with the registry, in that
 * order.
 */
#include "controls/forms/Screens.h"
#include "controls/forms/UndocumentedScreens.h"

namespace orv::controls {

void registerScreens(app::ScreenRegistry& registry)
{
    registerBinaScreens(registry);
    registerHarcScreens(registry);
    registerUndocumentedScreens(registry);
}

} // namespace orv::controls
