#include "controls/forms/Screens.h"

namespace orv::controls {

void registerScreens(app::ScreenRegistry& registry)
{
    registerBinaScreens(registry);
    registerHarcScreens(registry);
}

} // namespace orv::controls
