#include "persons/forms/Screens.h"

namespace orv::persons {

void registerScreens(app::ScreenRegistry& registry)
{
    registerSicilScreens(registry);
    registerTopluGirisScreens(registry);
    registerSabitScreens(registry);
}

} // namespace orv::persons
