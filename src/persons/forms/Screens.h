#pragma once
// The person and bulk entry screens: merge ("KisiBirles"), bulk locality/nature and declaration,
// constants ("SabitGir").

#include "app/ScreenRegistry.h"

namespace orv::persons {

void registerScreens(app::ScreenRegistry& registry);

// One per screen file.
void registerSicilScreens(app::ScreenRegistry& registry);
void registerTopluMevkiScreens(app::ScreenRegistry& registry);
void registerTopluBeyanScreens(app::ScreenRegistry& registry);
void registerSabitScreens(app::ScreenRegistry& registry);

} // namespace orv::persons
