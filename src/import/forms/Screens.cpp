#include "import/forms/Screens.h"

#include "import/forms/RegisterImportCommands.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerPlistScreens(registry);
    forms::registerRegisterImportCommands(registry);
}

} // namespace orv::importer
