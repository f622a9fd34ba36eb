#pragma once
// The minutes screens: entry pages, free text, details, the minutes report window and bulk printing.

#include "app/ScreenRegistry.h"

namespace orv::minutes {

void registerScreens(app::ScreenRegistry& registry);

// One per screen file.
void registerRepTutanakScreens(app::ScreenRegistry& registry);
void registerTutanakPageScreens(app::ScreenRegistry& registry);
void registerTutanakFreeScreens(app::ScreenRegistry& registry);
void registerTutanakDYScreens(app::ScreenRegistry& registry);
void registerCokTutanakScreens(app::ScreenRegistry& registry);

} // namespace orv::minutes
