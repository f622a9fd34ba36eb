/*
 * Fills the report registry with the list prints and the two commission lists. Each is added under
 * the report name a report window asks for, with a description and the builder that creates its
 * layout.
 */
#include "lists/layouts/Reports.h"

#include "lists/commission/CommissionLists.h"
#include "lists/layouts/ListLayouts.h"

#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

namespace orv::lists {

void registerReports(reports::ReportRegistry& registry)
{
    using namespace layouts;
    registry.add(QStringLiteral("RPBELGESIZ"), QStringLiteral("Belgesiz tespitler malik listesi (senetsiz defteri)"), buildRpBelgesiz);
    registry.add(QStringLiteral("RPHIBE"), QStringLiteral("Hibe listesi"), buildRpHibe);
    registry.add(QStringLiteral("RPSATIS"), QStringLiteral("Satış listesi"), buildRpSatis);
    registry.add(QStringLiteral("RPVERASET"), QStringLiteral("Veraset ve intikal listesi"), buildRpVeraset);
    registry.add(QStringLiteral("RPDAVALI"), QStringLiteral("Davalı parseller listesi"), buildRpDavali);
    registry.add(QStringLiteral("REPBELGESIZ"), QStringLiteral("Bir malikin belgesiz parselleri"), buildRepBelgesiz);
    // REPMALIK is the name the owner screen's "Print Report" puts into the report state before
    // opening the report window.
    registry.add(QStringLiteral("REPMALIK"), QStringLiteral("Bir malikin parselleri"), buildRepMalik);
    registry.add(QStringLiteral("RPMALIYE"), QStringLiteral("Bir malikin tüm/davalı/davasız parselleri"), buildRpMaliye);
    registry.add(QStringLiteral("RPKomisyon1"), QStringLiteral("Komisyon listesi (1)"), commission::buildRpKomisyon1);
    registry.add(QStringLiteral("RPKomisyon2"), QStringLiteral("Komisyon listesi (2)"), commission::buildRpKomisyon2);
}

} // namespace orv::lists
