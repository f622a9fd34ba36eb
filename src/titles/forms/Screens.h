#pragma once
// The title records screens: "Uygulanacak Tapu Kayıtları" and the two lists of the records not
// applied.

#include "app/ScreenRegistry.h"

namespace orv::titles {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::titles
