/*
 * Registers the minutes layouts and the commission layouts with the given registry in one call.
 */
#include "minutes/layouts/Reports.h"

#include "minutes/layouts/MinutesLayouts.h"

namespace orv::minutes {

void registerReports(reports::ReportRegistry& registry)
{
    layouts::registerMinutesLayouts(registry);
    layouts::registerCommissionLayouts(registry);
}

} // namespace orv::minutes
