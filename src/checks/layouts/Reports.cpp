/*
 * Registers the block tracking sheet builder under the report name ADAIZLE.
 */
#include "checks/layouts/Reports.h"

#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

namespace orv::checks {

void registerReports(reports::ReportRegistry& registry)
{
    registry.add(QStringLiteral("ADAIZLE"), QStringLiteral("Ada İzleme Cetveli"), buildAdaIzlemeReport);
}

} // namespace orv::checks
