#include "app/forms/Screens.h"

#include "app/forms/DataScreens.h"

#include <QWidget>

namespace orv::app {

void registerScreens(ScreenRegistry& registry)
{
    // "Çıkış" closes the main window, which ends the program; pending edits are not posted.
    registry.add(QStringLiteral("CIKIS"), [](ScreenEnv& env) {
        if (env.mainWindow)
            env.mainWindow->close();
    });
    registerDataScreens(registry);
    registerDocumentScreens(registry);
    registerSkinScreens(registry);
    registerProjectFileScreens(registry);
    registerAboutScreens(registry);
}

} // namespace orv::app
