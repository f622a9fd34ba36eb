#pragma once
// The posting screens by their action names: RPASKI ("Askı /Bilgilendirme Çıktısı") and
// OrmanAski ("Orman Askısı") build the posting and open the output window.

namespace orv::gui {
class ScreenRegistry;
}

namespace orv::posting {

void registerScreens(gui::ScreenRegistry& registry);

} // namespace orv::posting
