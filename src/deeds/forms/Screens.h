#pragma once
// The title deed dialog, the card index and the survey folder screen.

#include "app/ScreenRegistry.h"

namespace orv::deeds {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::deeds
