#pragma once
// The screens of the undocumented-acquisition control and the work behind the switch
// "Belgesiz Listesini Malikten Oluştur".

namespace orv::app {
class ScreenRegistry;
}

namespace orv::controls {

void registerUndocumentedScreens(app::ScreenRegistry& registry);

} // namespace orv::controls
