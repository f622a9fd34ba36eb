#pragma once
// Registers the list screens, the list prints and the ready lists' export ("ExpExcel") of this area
// with their main-window actions.

#include "app/ScreenRegistry.h"

namespace orv::lists {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::lists

namespace orv::lists::forms {

// One per screen file.
void registerExcelScreens(app::ScreenRegistry& registry);

} // namespace orv::lists::forms
