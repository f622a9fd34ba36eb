#pragma once
// The program's screens: one call per area, filled once by main() into the registry it hands to the
// main window. The printed outputs and the start-up steps are listed in app/Registration.h.

namespace orv::app {

class ScreenRegistry;

void registerAllScreens(ScreenRegistry& registry);

} // namespace orv::app
