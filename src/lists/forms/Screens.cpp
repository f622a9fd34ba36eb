#include "lists/forms/Screens.h"

namespace orv::lists {

void registerScreens(app::ScreenRegistry& registry)
{
    forms::registerExcelScreens(registry);
}

} // namespace orv::lists
