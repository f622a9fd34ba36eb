#pragma once
// The parcel records screen ("ParselList").

#include "app/ScreenRegistry.h"

namespace orv::records {

void registerScreens(app::ScreenRegistry& registry);

// One per screen file.
void registerParselScreens(app::ScreenRegistry& registry);

} // namespace orv::records
