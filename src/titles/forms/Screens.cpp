/*
 * Registers the title records screens by handing the registry to the form unit.
 */
#include "titles/forms/Screens.h"

#include "titles/forms/UnitUygTapu.h"

namespace orv::titles {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerUygTapuScreens(registry);
}

} // namespace orv::titles
