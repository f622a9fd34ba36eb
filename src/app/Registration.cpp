/*
 * Fills the program's registries at start. Each area's registerReports is called on the shared
 * report registry, and the data module's creator is added under the instance name FrmDm. Where a
 * step runs is decided by startupOrder, not by the order steps are added here.
 */
#include "app/Registration.h"

#include "app/DataModuleStartup.h"
#include "app/Startup.h"
#include "checks/layouts/Reports.h"
#include "deeds/layouts/Reports.h"
#include "delivery/layouts/Reports.h"
#include "lists/layouts/Reports.h"
#include "minutes/layouts/Reports.h"
#include "posting/layouts/Reports.h"
#include "records/layouts/Reports.h"
#include "register/layouts/Reports.h"
#include "titles/layouts/Reports.h"
#include "reports/ReportRegistry.h"

namespace orv::app {

void registerAllReports(reports::ReportRegistry& registry)
{
    // Add your area's call here: orv::<area>::registerReports from src/<area>/layouts/Reports.h.
    checks::registerReports(registry);
    deeds::registerReports(registry);
    delivery::registerReports(registry);
    lists::registerReports(registry);
    minutes::registerReports(registry);
    posting::registerReports(registry);
    records::registerReports(registry);
    reg::registerReports(registry);
    titles::registerReports(registry);
}

void registerAllStartupSteps(StartupRegistry& registry)
{
    // Add your area's start-up step here, under its instance name.
    registry.add(QStringLiteral("FrmDm"), createDataModule);
}

} // namespace orv::app
