#pragma once
// The parcel list readers ("ParselOku1Click", "ParselOkuIMR1Click") and the register imports
// ("CagdasOku", "ArcOku", "KelvanOku").

#include "app/ScreenRegistry.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::importer

namespace orv::importer::forms {

// One per screen file.
void registerPlistScreens(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
