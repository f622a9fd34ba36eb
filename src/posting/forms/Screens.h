#pragma once
// The posting screens by their action names: RPASKI ("Askı /Bilgilendirme Çıktısı") and
// OrmanAski ("Orman Askısı") build the posting and open the output window.

namespace orv::app {
class ScreenRegistry;
}

namespace orv::posting {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::posting
