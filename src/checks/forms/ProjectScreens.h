#pragma once
// Openers for screens that need an open project: without one they say so and open nothing.

#include "db/UnitDM.h"
#include "gui/MdiChild.h"
#include "gui/ScreenRegistry.h"

namespace orv::checks::forms {

inline bool projectOpen(gui::ScreenEnv& env)
{
    if (env.ctx.dm && env.ctx.dm->isConnected())
        return true;
    env.ctx.messenger.error(QStringLiteral("Açık proje yok."));
    return false;
}

// Opens `Screen(AppContext&)` as a child window of the main window.
template <typename Screen>
gui::ScreenOpener childScreen()
{
    return [](gui::ScreenEnv& env) {
        if (projectOpen(env))
            gui::showMdiChild(env, new Screen(env.ctx));
    };
}

} // namespace orv::checks::forms
