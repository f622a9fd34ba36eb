// The main window: menu captions and order, hidden entries, switches, named actions and keys,
// screens enabled only when registered, the window menu.
#include "app/forms/UnitMain.h"
#include "common/AccessKeys.h"
#include "common/AppState.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orv;

namespace {

// The temporary home is built before the form, so anything the form reads or writes while being
// built, such as the skin setting, uses that home. screens is not const, unlike layouts, because
// ScopedScreen adds and removes openers.
struct Shell {
    test::TempHome home;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    app::ScreenRegistry screens = test::programScreens();
    const reports::ReportRegistry layouts = test::programReports();
    app::TForm1 form{ctx, screens, layouts};
};

// A screen registered in the shell's registry for the length of one block.
class ScopedScreen {
public:
    // Any opener already registered under the name is saved before the new one replaces it.
    ScopedScreen(Shell& shell, const QString& name, app::ScreenOpener opener) : m_screens(shell.screens), m_name(name)
    {
        if (const app::ScreenOpener* old = m_screens.find(name))
            m_previous = *old;
        m_screens.add(name, std::move(opener));
    }
    // The destructor puts back the saved opener, or removes the name if none was there. Actions
    // change their enabled state only after the form's refreshActions is called again.
    ~ScopedScreen()
    {
        if (m_previous)
            m_screens.add(m_name, m_previous);
        else
            m_screens.remove(m_name);
    }

private:
    // A reference into the Shell's registry, so the Shell must outlive this object.
    app::ScreenRegistry& m_screens;
    QString m_name;
    // An empty opener here means the name was not registered before.
    app::ScreenOpener m_previous;
};

// Hidden actions and separators are skipped, and access-key markers are stripped, so the captions
// compare as plain text.
QStringList visibleCaptions(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            out << withoutAccessKey(a->text());
    return out;
}

// Top menus are matched by caption without the access-key marker; the result is null when no
// caption matches.
QMenu* topMenu(app::TForm1& form, const QString& caption)
{
    for (QAction* a : form.menuBar()->actions())
        if (withoutAccessKey(a->text()) == caption)
            return a->menu();
    return nullptr;
}

} // namespace

TEST(MainWindow, TitleStateAndMenuBar)
{
    Shell s;
    EXPECT_EQ(s.form.windowTitle(), QStringLiteral("Tesis Kadastrosu"));
    // The window opens maximized and uses an MDI area as its central widget.
    EXPECT_TRUE(s.form.windowState() & Qt::WindowMaximized);
    EXPECT_NE(qobject_cast<QMdiArea*>(s.form.centralWidget()), nullptr);
    QStringList bar;
    for (QAction* a : s.form.menuBar()->actions())
        bar << withoutAccessKey(a->text());
    EXPECT_EQ(bar, (QStringList{QStringLiteral("Dosya"), QStringLiteral("Kayıt İşlemleri"), QStringLiteral("Listeler"),
                                QStringLiteral("Raporlar"), QStringLiteral("Dokümanlar"), QStringLiteral("Yardım")}));
    // Even with no project opened, the shared state's project path names tesis.tkdb once the form
    // exists.
    EXPECT_TRUE(s.state.projectPath.endsWith(QStringLiteral("tesis.tkdb")));
}

// The lists are exact and ordered, so adding, moving or hiding a visible entry means updating them
// here.
TEST(MainWindow, VisibleMenuCaptionsInOrder)
{
    Shell s;
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"Dosya",
         {"Yeni Proje", "Proje Aç", "Proje Birleştir", "Bina Oku (CKS)", "Malik Oku (Excel)", "Parsel Oku (CKS)",
          "Parsel Oku (IMR)", "Etak Aktar (Yeni Etak)", "Etak Aktar (Eski Etak)", "Tema Seç", "Yedekle", "Yedekten Al",
          "Çıkış"}},
        {"Kayıt İşlemleri",
         {"Tapu Kayıtları Girişi", "Sabit Girişi", "Tutanak Girişi", "Kişi Gir (F5)", "Kişi Birleştir",
          "Toplu Mevkii / Nitelik Girişi", "Toplu Beyan Girişi", "Ada Bazında Sulu/Kuru Belirle", "Harç Hesapla",
          "Harçları Tek Haneye Yuvarla", "Tescil İşlemleri", "Belgesiz Miktarı Kontrolü",
          "Belgesiz 100 Dönümü Geçince Uyar", "Kontrol Metni Yazılsın", "Belgesiz Listesini Malikten Oluştur"}},
        {"Listeler",
         {"Parsel Listesi", "Çift Girilmiş Parseller", "Tutanak Kontrolü", "Ada Kontrol Listesi", "Kontrol Listesi",
          "Hisseli Parsel Listesi", "Malik Listesi", "Malik Parsel Listesi(Tüm/Davalı/Davasız)", "Komisyon Listesi",
          "Belgesiz Malikleri", "Davalı Listesi", "Hibe Listesi", "Satış Listesi", "Vrs.İnt.Taks.Listesi",
          "Ada Listesi", "Parsel Sorgulama", "Istatistiki Bilgiler"}},
        {"Raporlar",
         {"Belgesiz Çıktısı", "Hibe Listesi Çıktısı", "Satış Listesi Çıktısı", "Veraset Listesi Çıktısı",
          "Davalı Parseller Çıktısı", "Askı /Bilgilendirme Çıktısı", "Orman Askısı", "Komisyon Çıktısı (1)",
          "Komisyon Çıktısı (2)", "Karteks Çıktısı", "Fen Klasörü Çıktısı", "Tapu Senedi Çıktısı",
          "Uygulanamayan Tapu Kayıtları", "Uygulanamayan Tapu Kayıtları(Dikey)", "Tutanak Teslim Bordrosu (Kullanıcı)",
          "Tutanak Teslim Bordrosu (Maliye)", "Teslim Listesi", "Ada İzleme Cetveli", "Toplu Tutanak Baskısı",
          "Büyük Kütük Hazırla", "Küçük Kütük Hazırla", "Tapu Kütüğü", "Tapu Kütüğü Baskısı (Matbuya)",
          "Rapor Kenar Ayarları", "Excel/HTML Kaydet"}},
        {"Dokümanlar", {"Kontrol", "Mevzuat", "Yazışmalar"}},
        {"Yardım", {"Yardım", "Hakkında"}},
    };
    for (const auto& [menu, captions] : expected) {
        QMenu* m = topMenu(s.form, QString::fromUtf8(menu));
        ASSERT_NE(m, nullptr) << menu;
        QStringList want;
        for (const char* c : captions)
            want << QString::fromUtf8(c);
        EXPECT_EQ(visibleCaptions(m), want) << menu;
    }
}

// Hidden entries can still be found by object name. Their orvMenu property names Dosya or
// Raporlar, yet no top menu contains them.
TEST(MainWindow, HiddenEntriesExistAsActionsButAreNotShown)
{
    Shell s;
    const char* hidden[] = {"ArcOku", "TeskadOku", "Teskad_oku2", "CagdasOku", "GeoTesOku", "KelvanOku", "KayaSoft",
                            "Nevaoku", "ASKIOKU1Click", "AskiCiktisi", "ASKI", "RpFen2", "RPTAPU", "TsenetOn",
                            "RPTAPUTEK", "UYGTAPU2", "AdaIzleme2", "TumTutanak", "acFastKutuk", "YKONTROL",
                            "BosSayfaEkle", "HaklariLinkle", "MalikDuzenle"};
    for (const char* name : hidden) {
        QAction* a = s.form.action(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        const QString menuName = a->property("orvMenu").toString();
        EXPECT_TRUE(menuName == QLatin1String("Dosya") || menuName == QLatin1String("Raporlar")) << name;
        for (QAction* top : s.form.menuBar()->actions())
            EXPECT_FALSE(top->menu()->actions().contains(a)) << name;
    }
    // This hidden entry's caption is its own object name.
    EXPECT_EQ(s.form.action(QStringLiteral("Nevaoku"))->text(), QStringLiteral("Nevaoku"));
}

// Each switch is checkable and starts matching its AppState field. A trigger flips both the check
// and the field, and a second trigger restores them.
TEST(MainWindow, SwitchesStartAsDefinedAndToggleTheSharedState)
{
    Shell s;
    struct Case {
        const char* name;
        bool start;
        // A pointer to a member lets one loop check a different AppState field for each switch.
        bool AppState::*field;
    } cases[] = {{"BlgUyar", true, &AppState::blgUyar},
                 {"ElYazi", false, &AppState::elYazi},
                 {"BelgesizMalik", true, &AppState::belgesizMalik}};
    for (const auto& c : cases) {
        QAction* a = s.form.action(QString::fromUtf8(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_TRUE(a->isCheckable()) << c.name;
        EXPECT_EQ(a->isChecked(), c.start) << c.name;
        EXPECT_EQ(s.state.*c.field, c.start) << c.name;
        a->trigger();
        EXPECT_EQ(a->isChecked(), !c.start) << c.name;
        EXPECT_EQ(s.state.*c.field, !c.start) << c.name;
        a->trigger();
        EXPECT_EQ(s.state.*c.field, c.start) << c.name;
    }
}

// A null caption means the caption is not checked. An empty key means the action must have no
// shortcut, because QKeySequence of an empty string is empty.
TEST(MainWindow, NamedActionsAndTheirKeys)
{
    Shell s;
    struct Case {
        const char* name;
        const char* caption;
        const char* key;
    } cases[] = {
        {"Kaydet", "Kaydet (F2)", "F2"}, {"Iptal", "İptal", ""},
        {"Kisi", "Kişi Girişi", ""},     {"KisiGirRv", "Kişi Gir (F5)", "F5"},
        {"PayGir", nullptr, ""},         {"SabitGir", "Sabit Girişi", ""},
        {"TutanakGor", "Tutanak Görüntüle (F8)", "F8"},
        {"TutanakGir", nullptr, "F11"},  {"KOPYALA", "Bilgi Kopyala", ""},
        {"BINA", nullptr, ""},
    };
    for (const auto& c : cases) {
        QAction* a = s.form.action(QString::fromUtf8(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->objectName(), QString::fromUtf8(c.name));
        if (c.caption) {
            EXPECT_EQ(withoutAccessKey(a->text()), QString::fromUtf8(c.caption)) << c.name;
        }
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(c.key))) << c.name;
        // Keyed actions use an application-wide shortcut, which lets F2 fire while focus is inside
        // a child window.
        if (*c.key) {
            EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut) << c.name;
        }
    }
}

// Whether an action is enabled depends on whether an opener is registered for it, and
// refreshActions is what re-evaluates this.
TEST(MainWindow, ActionsWithoutAScreenAreDisabledAndRegistrationEnablesThem)
{
    Shell s;
    // The shell's own screens are there from the start.
    for (const char* name : {"SkinSec", "CIKIS", "KontrolDoc", "MevzuatDoc", "YazimalarDoc", "Yardim", "About"})
        EXPECT_TRUE(s.form.action(QString::fromUtf8(name))->isEnabled()) << name;

    // An entry nobody serves stays disabled until a screen registers for it.
    QAction* edit = s.form.action(QStringLiteral("MalikDuzenle"));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());
    int opened = 0;
    QWidget* seenMain = nullptr;
    {
        // The opener counts its calls and keeps the main window it is handed, so the test can
        // check that env.mainWindow is the form itself.
        const ScopedScreen screen(s, QStringLiteral("MalikDuzenle"), [&](app::ScreenEnv& env) {
            ++opened;
            seenMain = env.mainWindow;
        });
        s.form.refreshActions();
        EXPECT_TRUE(edit->isEnabled());
        edit->trigger();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(seenMain, &s.form);
    }
    // Once the scoped screen is gone, refreshing disables the entry again.
    s.form.refreshActions();
    EXPECT_FALSE(edit->isEnabled());

    // A screen registered under the class it opens reaches the entry too.
    const ScopedScreen byClass(s, QStringLiteral("TFrmTapuSenet"), [&](app::ScreenEnv&) { ++opened; });
    s.form.refreshActions();
    QAction* classAction = s.form.action(QStringLiteral("TapuSenedi"));
    EXPECT_TRUE(classAction->isEnabled());
    classAction->trigger();
    EXPECT_EQ(opened, 2);
}

// The opener's exception does not escape the trigger: its what() text is recorded as one Error
// message.
TEST(MainWindow, AScreenThatFailsToOpenShowsItsErrorAndTheWindowGoesOn)
{
    Shell s;
    const ScopedScreen screen(s, QStringLiteral("MalikDuzenle"),
                              [](app::ScreenEnv&) { throw std::runtime_error("Proje açık değil."); });
    s.form.refreshActions();
    s.form.action(QStringLiteral("MalikDuzenle"))->trigger();
    EXPECT_EQ(s.messenger.texts(RecordingMessenger::Kind::Error), QStringList{QStringLiteral("Proje açık değil.")});
}

// F2 pressed inside a line edit in an MDI child still reaches the Kaydet opener.
TEST(MainWindow, KeysWorkInsideAChildWindow)
{
    Shell s;
    int saved = 0;
    const ScopedScreen screen(s, QStringLiteral("Kaydet"), [&](app::ScreenEnv&) { ++saved; });
    s.form.refreshActions();
    s.form.show();
    auto* edit = new QLineEdit;
    QMdiSubWindow* sub = s.form.mdiArea()->addSubWindow(edit);
    sub->show();
    // Shortcuts are delivered only to an active window, so the test waits for activation before
    // sending the key.
    QApplication::setActiveWindow(&s.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(saved, 1);
}

// The window menu holds exactly two entries. YeniKisiBilgisi runs the KisiGirRv opener, and the
// entry also appears in the system menu of the active child window.
TEST(MainWindow, WindowMenuEntriesRunTheirActionsAndJoinChildWindows)
{
    Shell s;
    QStringList captions;
    for (QAction* a : s.form.windowMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Yeni Kişi Bilgisi"), QStringLiteral("Yeni Pay Oranı")}));

    int persons = 0;
    const ScopedScreen screen(s, QStringLiteral("KisiGirRv"), [&](app::ScreenEnv&) { ++persons; });
    s.form.refreshActions();
    QAction* newPerson = s.form.action(QStringLiteral("YeniKisiBilgisi"));
    ASSERT_NE(newPerson, nullptr);
    EXPECT_TRUE(newPerson->isEnabled());
    newPerson->trigger();
    EXPECT_EQ(persons, 1);

    s.form.show();
    QMdiSubWindow* sub = s.form.mdiArea()->addSubWindow(new QLineEdit);
    sub->show();
    // The child is made active before the check, because the entry is expected in the active
    // child's system menu.
    s.form.mdiArea()->setActiveSubWindow(sub);
    EXPECT_TRUE(sub->systemMenu()->actions().contains(newPerson));
}

TEST(MainWindow, CikisClosesTheMainWindow)
{
    Shell s;
    s.form.show();
    ASSERT_TRUE(s.form.isVisible());
    // CIKIS hides the main window; the form object itself stays alive for the rest of the test.
    s.form.action(QStringLiteral("CIKIS"))->trigger();
    EXPECT_FALSE(s.form.isVisible());
}
