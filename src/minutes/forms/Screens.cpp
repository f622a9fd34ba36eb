/*
 * Registers every minutes screen by calling the five screen files' registration functions in turn
 * on one registry.
 */
#include "minutes/forms/Screens.h"

namespace orv::minutes {

void registerScreens(app::ScreenRegistry& registry)
{
    registerRepTutanakScreens(registry);
    registerTutanakPageScreens(registry);
    registerTutanakFreeScreens(registry);
    registerTutanakDYScreens(registry);
    registerCokTutanakScreens(registry);
}

} // namespace orv::minutes
