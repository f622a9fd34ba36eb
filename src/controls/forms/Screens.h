#pragma once
// The control screens: buildings ("BINA"), fees ("HarcHesapla", "HarcYuvarla") and the undocumented
// owners' control.

#include "app/ScreenRegistry.h"

namespace orv::controls {

void registerScreens(app::ScreenRegistry& registry);

// One per screen file.
void registerBinaScreens(app::ScreenRegistry& registry);
void registerHarcScreens(app::ScreenRegistry& registry);

} // namespace orv::controls
