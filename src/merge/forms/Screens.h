#pragma once
// The screens of project merge and information copy, registered under their action names.

namespace orv::gui {
class ScreenRegistry;
}

namespace orv::merge {

void registerScreens(gui::ScreenRegistry& registry);

} // namespace orv::merge
