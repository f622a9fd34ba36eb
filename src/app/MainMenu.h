#pragma once
// The main window's menu and named actions, declared once as data. The desktop program builds its
// menu bar from this list, the command line lists it in its demo, and tests check it; screens
// register the action name that opens them (gui/ScreenRegistry.h).

#include "common/AppState.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv::app {

struct MenuEntry {
    enum class Kind { Action, Switch, Separator };
    Kind kind = Kind::Action;
    QString caption;
    // The action's name (QAction objectName); the name a screen registers to be opened by it.
    QString name;
    // Present as an action but never shown on the menu.
    bool hidden = false;
    // Other names a screen may register under and still be reached from this entry (the class it
    // opens, the twin action of the same screen).
    QStringList aliases;
    // Key sequence in portable text ("F5"); empty for none.
    QString shortcut;
};

struct Menu {
    QString caption;
    QString name;
    std::vector<MenuEntry> entries;
};

// The menu bar, menus and entries in the order the user sees them.
const std::vector<Menu>& mainMenu();

// Named actions that are not on the menu: the buttons of the minutes screens and the keys that
// work in every window (F2 Kaydet, F8 TutanakGor, F11 TutanakGir).
const std::vector<MenuEntry>& buttonActions();

// The window menu of the child windows: entries that run another named action.
struct WindowMenuEntry {
    QString caption;
    QString name;
    QString runs; // the named action it triggers
};
const std::vector<WindowMenuEntry>& windowMenuEntries();

// Every name under which a screen may be registered for the action: the name, then the aliases.
QStringList openerNames(const MenuEntry& entry);
// Looks up an entry (menu or button) by its action name; null when there is none.
const MenuEntry* findAction(const QString& name);

// The AppState field behind a switch of the menu ("BlgUyar", "ElYazi", "BelgesizMalik"); null for
// any other name.
bool* switchField(AppState& state, const QString& name);

// The menu as indented plain text (hidden entries marked, switches with their state), for the
// demo and for people.
// The menu as text; `screenOf` names the screen an action opens (by action name or alias), shown
// after the entry when known.
QString menuAsText(const AppState& state, const QMap<QString, QString>& screenOf = {});

} // namespace orv::app
