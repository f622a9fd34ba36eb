/*
 * Gathers every import screen and command of this module into one registry call. Each register
 * function adds its own command names to the registry.
 */
#include "import/forms/Screens.h"
#include "import/forms/SourceImportActions.h"

#include "import/forms/RegisterImportCommands.h"
#include "import/forms/UnitKaya.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerPlistScreens(registry);
    forms::registerPersonWorkbookAction(registry);
    forms::registerBuildingListScreen(registry);
    forms::registerSourceImportScreens(registry);
    forms::registerRegisterImportCommands(registry);
    forms::registerNevaScreen(registry);
    forms::registerKayaScreen(registry);
}

} // namespace orv::importer
