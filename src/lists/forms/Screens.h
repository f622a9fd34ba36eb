#pragma once
// The ready lists and their export ("ExpExcel").

#include "app/ScreenRegistry.h"

namespace orv::lists {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::lists

namespace orv::lists::forms {

// One per screen file.
void registerExcelScreens(app::ScreenRegistry& registry);

} // namespace orv::lists::forms
