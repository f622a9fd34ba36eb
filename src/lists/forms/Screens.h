#pragma once
// Registers the list screens and the list prints of this area with their main-window actions.

namespace orv::gui {
class ScreenRegistry;
}

namespace orv::lists {

void registerScreens(gui::ScreenRegistry& registry);

} // namespace orv::lists
