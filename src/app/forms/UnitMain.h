#pragma once
// The main window `TForm1` ("Tesis Kadastrosu"): a maximised MDI frame holding the menu, the named
// actions, the three switches, the window menu of the child windows and the progress panel.
//
// It is deliberately a thin list of actions: each action runs the opener a screen registered for
// its name in the program's ScreenRegistry, and stays disabled while no screen is registered. The
// window owns its widgets; the AppContext (state, messenger, progress, data module) and the screen
// registries belong to main().

#include "common/AppContext.h"
#include "app/ScreenRegistry.h"

#include <QMainWindow>
#include <functional>
#include <map>

class QAction;
class QIcon;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace orv::app {
struct MenuEntry;
}
namespace orv::gui {
class ProgressPanel;
}

namespace orv::app {

class TForm1 : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    TForm1(AppContext& ctx, const ScreenRegistry& screens, const reports::ReportRegistry& reports,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // A named action (menu entry, switch, button action or window-menu entry); null when unknown.
    QAction* action(const QString& name) const;
    QStringList actionNames() const;
    QMdiArea* mdiArea() const { return m_mdi; }
    gui::ProgressPanel* progressPanel() const { return m_panel; }
    // The window menu that every child window shows as its system menu.
    QMenu* windowMenu() const { return m_windowMenu; }
    ScreenEnv& screenEnv() override { return m_env; }

    // Re-reads the screen registry; actions whose screen has been registered since become enabled.
    void refreshActions();
    // "Tesis Kadastrosu — <proje adı>" while a project is open, "Tesis Kadastrosu" otherwise; follows
    // every open of the data module.
    void updateTitle();

    // The answer to "Kaydedilmemiş değişiklikler var. Kaydedilsin mi?" when the window closes with
    // pending edits. A message box asks by default; tests answer in its place.
    enum class CloseAnswer { Save, Discard, Stay };
    void setCloseQuestion(std::function<CloseAnswer()> ask) { m_askClose = std::move(ask); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* makeAction(const MenuEntry& entry);
    QAction* makeSwitch(const MenuEntry& entry);
    void buildMenus();
    void buildWindowMenu();
    void runAction(const MenuEntry& entry);
    void onSubWindowActivated(QMdiSubWindow* window);

    AppContext& m_ctx;
    QMdiArea* m_mdi = nullptr;
    ScreenEnv m_env;
    gui::ProgressPanel* m_panel = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::map<QString, QAction*> m_actions;
    std::function<CloseAnswer()> m_askClose;
    QMetaObject::Connection m_titleHook;
    QMetaObject::Connection m_titleHookClosed;
};

// The program's icon, drawn rather than shipped: a blue tile with a parcel outline.
QIcon programIcon();

// Runs the opener registered under one of the entry's names; false when none is registered.
bool openRegisteredScreen(const MenuEntry& entry, ScreenEnv& env);

} // namespace orv::app
