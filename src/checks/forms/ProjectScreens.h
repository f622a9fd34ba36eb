#pragma once
// Openers for screens that need an open project: without one they say so and open nothing.

#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

namespace orv::checks::forms {

inline bool projectOpen(app::ScreenEnv& env)
{
    if (env.ctx.dm && env.ctx.dm->isConnected())
        return true;
    env.ctx.messenger.error(QStringLiteral("Açık proje yok."));
    return false;
}

// Opens `Screen(AppContext&)` as a child window of the main window.
template <typename Screen>
app::ScreenOpener childScreen()
{
    return [](app::ScreenEnv& env) {
        if (projectOpen(env))
            app::showMdiChild(env, new Screen(env.ctx));
    };
}

} // namespace orv::checks::forms
