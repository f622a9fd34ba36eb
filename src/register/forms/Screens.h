#pragma once
// The register entries of the "Raporlar" menu: "Büyük Kütük Hazırla" (BuyukKutuk), "Küçük Kütük
// Hazırla" (KucukKutuk) and the hidden "Boş Sayfa Ekle" (BosSayfaEkle) and "Hakları Linkle"
// (HaklariLinkle). They open no window: each runs its core command on the open project with the
// program's messenger and progress panel, then refreshes the register datasets that are open.
// The windows "Tescil İşlemleri" (Tescil), "Kütük Baskı Sürekli Form" (TapuKutugu, KutukBos) and
// "Rapor Kenar Ayarları " (RapSet).

namespace orv::app {
class ScreenRegistry;
}

namespace orv::reg {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::reg
