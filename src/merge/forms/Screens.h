#pragma once
// The screens of project merge and information copy, registered under their action names.

namespace orv::app {
class ScreenRegistry;
}

namespace orv::merge {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::merge
