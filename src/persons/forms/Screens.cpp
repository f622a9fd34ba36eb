/*
 * Registers every person and constants screen by calling each screen file's own registration
 * function in turn.
 */
#include "persons/forms/Screens.h"

namespace orv::persons {

void registerScreens(app::ScreenRegistry& registry)
{
    registerSicilScreens(registry);
    registerTopluMevkiScreens(registry);
    registerTopluBeyanScreens(registry);
    registerSabitScreens(registry);
}

} // namespace orv::persons
