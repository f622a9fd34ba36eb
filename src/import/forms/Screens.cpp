#include "import/forms/Screens.h"
#include "import/forms/SourceImportActions.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerPlistScreens(registry);
    forms::registerPersonWorkbookAction(registry);
    forms::registerSourceImportScreens(registry);
}

} // namespace orv::importer
