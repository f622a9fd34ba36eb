/*
 * Fills the screen registry with one call per area, starting with the main window's own actions.
 * main() calls it once and then hands the registry to the main window.
 */
#include "app/forms/Registration.h"

#include "app/forms/Screens.h"
#include "checks/forms/Screens.h"
#include "controls/forms/Screens.h"
#include "deeds/forms/Screens.h"
#include "delivery/forms/Screens.h"
#include "import/forms/Screens.h"
#include "lists/forms/Screens.h"
#include "merge/forms/Screens.h"
#include "minutes/forms/Screens.h"
#include "persons/forms/Screens.h"
#include "posting/forms/Screens.h"
#include "records/forms/Screens.h"
#include "register/forms/Screens.h"
#include "titles/forms/Screens.h"

namespace orv::app {

void registerAllScreens(ScreenRegistry& registry)
{
    // Add your area's call here: orv::<area>::registerScreens from src/<area>/forms/Screens.h.
    registerScreens(registry);
    // Every area receives the same registry; each call comes from that area's
    // src/<area>/forms/Screens.h.
    checks::registerScreens(registry);
    controls::registerScreens(registry);
    deeds::registerScreens(registry);
    delivery::registerScreens(registry);
    importer::registerScreens(registry);
    lists::registerScreens(registry);
    merge::registerScreens(registry);
    minutes::registerScreens(registry);
    persons::registerScreens(registry);
    posting::registerScreens(registry);
    records::registerScreens(registry);
    reg::registerScreens(registry);
    titles::registerScreens(registry);
}

} // namespace orv::app
