#pragma once
// The screens and menu actions of the checks area.

namespace orv::app {
class ScreenRegistry;
}

namespace orv::checks {

// "Çift Girilmiş Parseller", "Tutanak Kontrolü", "Ada Kontrol Listesi", "Kontrol Listesi",
// "Ada Listesi", "Parsel Sorgulama", "Istatistiki Bilgiler" and "Ada İzleme Cetveli".
void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::checks
