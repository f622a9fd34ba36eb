#include "checks/layouts/Reports.h"

#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

namespace orv::checks {


void registerReports(reports::ReportRegistry& registry)
{
    registry.add(QStringLiteral("ADAIZLE"), QStringLiteral("Ada İzleme Cetveli"), buildAdaIzlemeReport);
}

// TEMPORARY until explicit registration lands
namespace {
const bool registered = [] {
    registerReports(reports::ReportRegistry::instance());
    return true;
}();
} // namespace

} // namespace orv::checks
