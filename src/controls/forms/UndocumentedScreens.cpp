#include "controls/forms/UndocumentedScreens.h"

#include "checks/forms/ProjectScreens.h"
#include "controls/UndocumentedControl.h"
#include "controls/forms/UnitBelgesizKontrol.h"
#include "controls/forms/UnitKuru.h"

namespace orv::controls {

void registerUndocumentedScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BelgesizMiktar"), checks::forms::childScreen<forms::TFrmBelgesizKontrol>());
    registry.add(QStringLiteral("SuluKuru"), checks::forms::childScreen<forms::TFrmKuru>());
    // Run after every click of the switch: the lists follow the source it now names.
    registry.add(QStringLiteral("BelgesizMalik"), [](app::ScreenEnv& env) {
        if (env.ctx.dm && env.ctx.dm->isConnected())
            applyUndocumentedSource(*env.ctx.dm, env.ctx.state);
    });
}

} // namespace orv::controls
