/*
 * Makes the RPPARSEL parcel list builder available to the report registry under the title "Parsel
 * listesi".
 */
#include "records/layouts/Reports.h"

#include "records/layouts/RpParselList.h"
#include "reports/ReportRegistry.h"

namespace orv::records {

void registerReports(reports::ReportRegistry& registry)
{
    registry.add(QStringLiteral("RPPARSEL"), QStringLiteral("Parsel listesi"), layouts::buildParselList);
}

} // namespace orv::records
