#pragma once
// The screens by the main-window action that opens them. The main window enables an action only
// when a screen is registered for it, so a menu entry never pretends to work. The program owns one
// registry, fills it once at start through app::registerAllScreens (app/forms/Registration.h) and
// hands it to the main window; each area adds its screens there:
//
//   void orv::persons::registerScreens(app::ScreenRegistry& registry)
//   {
//       registry.add(QStringLiteral("KisiBirles"), [](app::ScreenEnv& env) { … });
//   }

#include "common/AppContext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QMdiArea;
class QWidget;

namespace orv::reports {
class ReportRegistry;
}

namespace orv::app {

class ScreenRegistry;
struct ScreenEnv;

using ScreenOpener = std::function<void(ScreenEnv&)>;

struct ScreenEnv {
    AppContext& ctx;
    QWidget* mainWindow = nullptr;
    QMdiArea* mdiArea = nullptr;
    // The program's screens, for a screen that opens another, and its printed outputs (by report
    // name); null in tests that need none.
    const ScreenRegistry* screens = nullptr;
    const reports::ReportRegistry* reports = nullptr;

    // The opener registered for that action, null when there is none.
    const ScreenOpener* screen(const QString& actionName) const;
};

// The main window as the screens see it: the environment it opens screens with, found from any
// screen that holds the main window.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual ScreenEnv& screenEnv() = 0;
};

class ScreenRegistry {
public:
    void add(const QString& actionName, ScreenOpener opener);
    const ScreenOpener* find(const QString& actionName) const;
    void remove(const QString& actionName);
    QStringList actionNames() const; // sorted

private:
    std::map<QString, ScreenOpener> m_openers;
};

} // namespace orv::app
