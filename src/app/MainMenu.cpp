/*
 * Holds the menu bar, the named actions that are not on the menu and the child windows' window
 * menu as data, and answers lookups over them. Small builders fill each MenuEntry in the struct's
 * field order. mainMenu and buttonActions keep the built lists in function-local statics, so
 * pointers returned by findAction stay valid for the whole run. switchField ties the three switch
 * names to AppState flags, and menuAsText walks all three lists to print them with switch states
 * and the screen each action opens.
 */
#include "app/MainMenu.h"

namespace orv::app {
namespace {

using K = MenuEntry::Kind;

// Builds an Action entry that is not hidden. The braced values follow MenuEntry's field order
// (kind, caption, name, hidden, aliases, shortcut), so reordering the struct would misplace them
// without an error. The default shortcut "" becomes an empty QString, which menuAsText reads as no
// key.
MenuEntry act(const char* caption, const char* name, QStringList aliases = {}, const char* shortcut = "")
{
    return MenuEntry{K::Action, QString::fromUtf8(caption), QString::fromUtf8(name), false, std::move(aliases),
                     QString::fromUtf8(shortcut)};
}

// Starts from act, so the entry stays an Action that findAction and openerNames still reach. Only
// the flag differs, and menuAsText prints it as "(gizli)". Hidden entries take no shortcut.
MenuEntry hidden(const char* caption, const char* name, QStringList aliases = {})
{
    MenuEntry e = act(caption, name, std::move(aliases));
    e.hidden = true;
    return e;
}

// Switch entries carry no aliases and no shortcut. Each switch name must be one that switchField
// knows, because menuAsText dereferences the pointer it returns without a check.
MenuEntry sw(const char* caption, const char* name)
{
    return MenuEntry{K::Switch, QString::fromUtf8(caption), QString::fromUtf8(name), false, {}, {}};
}

// Separators have an empty caption and name. findAction skips them by kind, so an empty name never
// matches one.
MenuEntry sep()
{
    return MenuEntry{K::Separator, {}, {}, false, {}, {}};
}

Menu menu(const char* caption, const char* name, std::vector<MenuEntry> entries)
{
    return Menu{QString::fromUtf8(caption), QString::fromUtf8(name), std::move(entries)};
}

// Decodes the UTF-8 literals into an alias list in their given order, which is the order
// openerNames and the screen lookup in menuAsText follow.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

// Menus and entries come in the order the user sees them. Names are what screens register under,
// so renaming one cuts its screen off unless the old name stays as an alias. findAction returns
// the first match, searching the menus before the buttons.
std::vector<Menu> buildMainMenu()
{
    return {
        menu("Dosya", "Dosya",
             {
                 act("Yeni Proje", "YeniProje1Click"),
                 act("Proje Aç", "ProjeA2Click"),
                 sep(),
                 act("Proje Birleştir", "ProjeBirlestir", names({"TFrmBirlestir"})),
                 sep(),
                 act("Bina Oku (CKS)", "BinaOku", names({"TFrmBinaOku"})),
                 act("Malik Oku (Excel)", "ExcelOku"),
                 act("Parsel Oku (CKS)", "ParselOku1Click"),
                 act("Parsel Oku (IMR)", "ParselOkuIMR1Click"),
                 act("Etak Aktar (Yeni Etak)", "Etak21Click"),
                 act("Etak Aktar (Eski Etak)", "EtakAktar1Click"),
                 sep(),
                 act("Tema Seç", "SkinSec"),
                 hidden("ArcGis Verisini Kütüğe Yaz", "ArcOku"),
                 hidden("Teskad Oku(Cilt/Sayfa Var)", "TeskadOku"),
                 hidden("Teskad Oku (Cilt/Sayfa Yok)", "Teskad_oku2"),
                 hidden("Cagdaş Hrt. Verisini Kütüğe Yaz", "CagdasOku"),
                 hidden("GeoTes Oku", "GeoTesOku"),
                 hidden("Kelvan Verisini Oku", "KelvanOku"),
                 hidden("KayaSoft Verisini Kütüğe Yaz", "KayaSoft"),
                 hidden("Nevaoku", "Nevaoku"),
                 hidden("ASKI OKU", "ASKIOKU1Click"),
                 sep(),
                 act("Yedekle", "Yedekle1Click"),
                 act("Yedekten Al", "YedektenAl2Click"),
                 sep(),
                 act("Çıkış", "CIKIS"),
             }),
        menu("Kayıt İşlemleri", "KayitIslemleri",
             {
                 act("Tapu Kayıtları Girişi", "UygTapu"),
                 act("Sabit Girişi", "SabitGir", names({"TFrmSabit"})),
                 act("Tutanak Girişi", "TutanakAna2", names({"TutanakGir", "TFrmTutanakPage"})),
                 act("Kişi Gir (F5)", "KisiGirRv", {}, "F5"),
                 act("Kişi Birleştir", "KisiBirles", names({"TFrmSicil"})),
                 sep(),
                 act("Toplu Mevkii / Nitelik Girişi", "MevkiNitelik"),
                 act("Toplu Beyan Girişi", "opluBeyanGirii1Click"),
                 act("Ada Bazında Sulu/Kuru Belirle", "SuluKuru", names({"TFrmKuru"})),
                 sep(),
                 act("Harç Hesapla", "HarcHesapla"),
                 act("Harçları Tek Haneye Yuvarla", "HarcYuvarla"),
                 act("Tescil İşlemleri", "Tescil"),
                 act("Belgesiz Miktarı Kontrolü", "BelgesizMiktar"),
                 sep(),
                 sw("Belgesiz 100 Dönümü Geçince Uyar", "BlgUyar"),
                 sw("Kontrol Metni Yazılsın", "ElYazi"),
                 sw("Belgesiz Listesini Malikten Oluştur", "BelgesizMalik"),
             }),
        menu("Listeler", "Listeler",
             {
                 act("Parsel Listesi", "ParselList"),
                 sep(),
                 act("Çift Girilmiş Parseller", "CiftParsel"),
                 act("Tutanak Kontrolü", "TEksik"),
                 act("Ada Kontrol Listesi", "AdaKontrol"),
                 act("Kontrol Listesi", "Kontrol"),
                 sep(),
                 act("Hisseli Parsel Listesi", "ListeHisse"),
                 act("Malik Listesi", "ListeMalik"),
                 act("Malik Parsel Listesi(Tüm/Davalı/Davasız)", "ListHazine"),
                 act("Komisyon Listesi", "Komisyon"),
                 sep(),
                 act("Belgesiz Malikleri", "ListeBelgesiz"),
                 act("Davalı Listesi", "ListeDavali"),
                 act("Hibe Listesi", "ListeHibe"),
                 act("Satış Listesi", "ListSatis"),
                 act("Vrs.İnt.Taks.Listesi", "VerasetList"),
                 sep(),
                 act("Ada Listesi", "Adaliste"),
                 act("Parsel Sorgulama", "Sorgu"),
                 act("Istatistiki Bilgiler", "Istatistik"),
             }),
        menu("Raporlar", "Raporlar",
             {
                 act("Belgesiz Çıktısı", "RPBelgesiz"),
                 act("Hibe Listesi Çıktısı", "RPHIBE"),
                 act("Satış Listesi Çıktısı", "RPSATIS"),
                 act("Veraset Listesi Çıktısı", "RPVERASET"),
                 act("Davalı Parseller Çıktısı", "RPDAVALI"),
                 sep(),
                 act("Askı /Bilgilendirme Çıktısı", "RPASKI"),
                 act("Orman Askısı", "OrmanAski"),
                 hidden("ASKI Çıktısı", "AskiCiktisi"),
                 hidden("ASKI", "ASKI"),
                 act("Komisyon Çıktısı (1)", "RpKomisyon1"),
                 act("Komisyon Çıktısı (2)", "RpKomisyon2"),
                 sep(),
                 act("Karteks Çıktısı", "RPKARTEKS"),
                 act("Fen Klasörü Çıktısı", "RPFEN"),
                 act("Tapu Senedi Çıktısı", "TapuSenedi", names({"TFrmTapuSenet"})),
                 hidden("Fen Klasörü Çıktısı (2)", "RpFen2"),
                 hidden("Tapu Senedi Çıktısı (Parsel)", "RPTAPU"),
                 hidden("Tapu Senedi (Ön Sayfa)", "TsenetOn"),
                 hidden("Tapu Senedi Çıktısı (Malik)", "RPTAPUTEK"),
                 sep(),
                 act("Uygulanamayan Tapu Kayıtları", "QrepUygTapu"),
                 act("Uygulanamayan Tapu Kayıtları(Dikey)", "QrepUyglmTapu"),
                 hidden("Uygulanamayan Tapu Kayıtları ", "UYGTAPU2"),
                 sep(),
                 act("Tutanak Teslim Bordrosu (Kullanıcı)", "RPBORDRO"),
                 act("Tutanak Teslim Bordrosu (Maliye)", "RPBORDRO2"),
                 act("Teslim Listesi", "TeslimT"),
                 sep(),
                 act("Ada İzleme Cetveli", "AdaIzleme"),
                 hidden("Ada İzleme Cetveli", "AdaIzleme2"),
                 act("Toplu Tutanak Baskısı", "Tumtutanak2", names({"TFrmCokTutanak"})),
                 hidden("Toplu Tutanak Baskısı (1)", "TumTutanak"),
                 sep(),
                 act("Büyük Kütük Hazırla", "BuyukKutuk"),
                 act("Küçük Kütük Hazırla", "KucukKutuk"),
                 act("Tapu Kütüğü", "TapuKutugu"),
                 act("Tapu Kütüğü Baskısı (Matbuya)", "KutukBos"),
                 hidden("Kütük Baskı (Cizgisiz)", "acFastKutuk"),
                 hidden("KONTROL", "YKONTROL"),
                 hidden("Boş Sayfa Ekle", "BosSayfaEkle"),
                 hidden("Hakları Linkle", "HaklariLinkle"),
                 hidden("Malik Düzenle", "MalikDuzenle"),
                 sep(),
                 act("Rapor Kenar Ayarları", "RapSet"),
                 act("Excel/HTML Kaydet", "ExpExcel"),
             }),
        menu("Dokümanlar", "Dokumanlar",
             {
                 act("Kontrol", "KontrolDoc"),
                 act("Mevzuat", "MevzuatDoc"),
                 act("Yazışmalar", "YazimalarDoc"),
             }),
        menu("Yardım", "YardimMenu",
             {
                 act("Yardım", "Yardim"),
                 act("Hakkında", "About"),
             }),
    };
}

// TutanakGir and TutanakAna2 list each other as aliases. A screen registered under either name is
// therefore reached from the F11 button and from the "Tutanak Girişi" menu entry.
std::vector<MenuEntry> buildButtonActions()
{
    return {
        act("Kaydet (F2)", "Kaydet", {}, "F2"),
        act("İptal", "Iptal"),
        act("Kişi Girişi", "Kisi"),
        act("Pay Oranı Girişi", "PayGir"),
        act("Tutanak Görüntüle (F8)", "TutanakGor", {}, "F8"),
        act("Tutanak Girişi (F11)", "TutanakGir", names({"TutanakAna2", "TFrmTutanakPage"}), "F11"),
        act("Bilgi Kopyala", "KOPYALA"),
        act("Bina Değeri", "BINA", names({"TFrmBina"})),
        act("Parsel Yenile", "ParselYenile", names({"TFrmTutanakFree"})),
    };
}

} // namespace

const std::vector<Menu>& mainMenu()
{
    // Built on the first call, once even across threads, and kept for the run. findAction hands
    // out pointers into this vector, so it must outlive every caller.
    static const std::vector<Menu> m = buildMainMenu();
    return m;
}

const std::vector<MenuEntry>& buttonActions()
{
    static const std::vector<MenuEntry> b = buildButtonActions();
    return b;
}

const std::vector<WindowMenuEntry>& windowMenuEntries()
{
    // Each runs value names an action defined elsewhere: KisiGirRv is on the "Kayıt İşlemleri"
    // menu and PayGir is among the button actions.
    static const std::vector<WindowMenuEntry> w = {
        {QStringLiteral("Yeni Kişi Bilgisi"), QStringLiteral("YeniKisiBilgisi"), QStringLiteral("KisiGirRv")},
        {QStringLiteral("Yeni Pay Oranı"), QStringLiteral("YeniPayOrani"), QStringLiteral("PayGir")},
    };
    return w;
}

// Lists the entry's own name first, then its aliases in their given order. For "Tutanak Girişi"
// this gives TutanakAna2, TutanakGir, TFrmTutanakPage.
QStringList openerNames(const MenuEntry& entry)
{
    return QStringList{entry.name} + entry.aliases;
}

// Searches the menus in order, then the button actions. The result points into the static lists,
// and it is null when no entry has the name. Window-menu entries are not searched.
const MenuEntry* findAction(const QString& name)
{
    for (const Menu& m : mainMenu())
        for (const MenuEntry& e : m.entries)
            if (e.kind != MenuEntry::Kind::Separator && e.name == name)
                return &e;
    for (const MenuEntry& e : buttonActions())
        if (e.name == name)
            return &e;
    return nullptr;
}

// Returns a pointer into the caller's state, so writing through it changes that object. Any other
// name, action names included, gives null.
bool* switchField(AppState& state, const QString& name)
{
    if (name == QLatin1String("BlgUyar"))
        return &state.blgUyar;
    if (name == QLatin1String("ElYazi"))
        return &state.elYazi;
    if (name == QLatin1String("BelgesizMalik"))
        return &state.belgesizMalik;
    return nullptr;
}

QString menuAsText(const AppState& state, const QMap<QString, QString>& screenOf)
{
    // Looks up the entry's name first, then each alias in order, and formats the first hit as "  →
    // screen". With no hit it adds nothing.
    const auto screen = [&screenOf](const MenuEntry& e) {
        if (const auto it = screenOf.find(e.name); it != screenOf.end())
            return QStringLiteral("  → %1").arg(*it);
        for (const QString& alias : e.aliases)
            if (const auto it = screenOf.find(alias); it != screenOf.end())
                return QStringLiteral("  → %1").arg(*it);
        return QString();
    };
    // switchField takes a mutable AppState, so the flags are read through a copy and the caller's
    // state is left unchanged.
    AppState copy = state;
    QString out;
    for (const Menu& m : mainMenu()) {
        out += m.caption + QLatin1Char('\n');
        for (const MenuEntry& e : m.entries) {
            if (e.kind == MenuEntry::Kind::Separator)
                continue;
            // One arg call with two strings fills %1 and %2 in a single pass, so a percent sign
            // inside a caption is not substituted again. Example: "  Kişi Gir (F5)  [KisiGirRv]",
            // with "  F5" added below.
            QString line = QStringLiteral("  %1  [%2]").arg(e.caption, e.name);
            // For a switch this line replaces the plain form and shows its state, as in "  [✓]
            // Kontrol Metni Yazılsın  [ElYazi]" when elYazi is true, or a space in the brackets
            // when it is false.
            if (e.kind == MenuEntry::Kind::Switch)
                line = QStringLiteral("  [%1] %2  [%3]")
                           .arg(*switchField(copy, e.name) ? QStringLiteral("✓") : QStringLiteral(" "), e.caption, e.name);
            if (!e.shortcut.isEmpty())
                line += QStringLiteral("  %1").arg(e.shortcut);
            // Hidden entries are still listed and only marked, so the text shows every action the
            // menu defines.
            if (e.hidden)
                line += QStringLiteral("  (gizli)");
            out += line + screen(e) + QLatin1Char('\n');
        }
    }
    // The button actions follow under their own heading. None of the listed ones is a switch or
    // hidden, so only the shortcut and the screen are added.
    out += QStringLiteral("\nMenüde olmayan adlı eylemler\n");
    for (const MenuEntry& e : buttonActions()) {
        QString line = QStringLiteral("  %1  [%2]").arg(e.caption, e.name);
        if (!e.shortcut.isEmpty())
            line += QStringLiteral("  %1").arg(e.shortcut);
        out += line + screen(e) + QLatin1Char('\n');
    }
    // Window-menu entries show the action they run after the arrow, as in "  Yeni Pay Oranı
    // [YeniPayOrani → PayGir]". No screen is looked up for them.
    out += QStringLiteral("\nPencere menüsü\n");
    for (const WindowMenuEntry& w : windowMenuEntries())
        out += QStringLiteral("  %1  [%2 → %3]\n").arg(w.caption, w.name, w.runs);
    return out;
}

} // namespace orv::app
