#pragma once
// Screens register the main-window action that opens them. The main window enables an action only
// when a screen is registered for it, so a menu entry never pretends to work.

#include "common/AppContext.h"

#include <QString>
#include <functional>
#include <map>

class QMdiArea;
class QWidget;

namespace orv::gui {

struct ScreenEnv {
    AppContext& ctx;
    QWidget* mainWindow = nullptr;
    QMdiArea* mdiArea = nullptr;
};

using ScreenOpener = std::function<void(ScreenEnv&)>;

class ScreenRegistry {
public:
    static ScreenRegistry& instance();
    void add(const QString& actionName, ScreenOpener opener);
    const ScreenOpener* find(const QString& actionName) const;
    // Forgets a screen (tests that register one for a while).
    void remove(const QString& actionName);

private:
    std::map<QString, ScreenOpener> m_openers;
};

struct ScreenRegistrar {
    ScreenRegistrar(const QString& actionName, ScreenOpener opener)
    {
        ScreenRegistry::instance().add(actionName, std::move(opener));
    }
};

} // namespace orv::gui
