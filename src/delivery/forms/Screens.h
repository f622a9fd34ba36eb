#pragma once
// The hand-over screens: "Teslim Listesi" with its covering text, and the two minutes delivery
// registers shown in the report window.

#include "app/ScreenRegistry.h"

namespace orv::delivery {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::delivery
