#include "import/forms/Screens.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerPlistScreens(registry);
    forms::registerPersonWorkbookAction(registry);
}

} // namespace orv::importer
