/*
 * Gathers both groups of layouts into one registry: the deed layouts first, then the survey-folder
 * and card-index layouts.
 */
#include "deeds/layouts/Reports.h"

namespace orv::deeds {

void registerDeedLayouts(reports::ReportRegistry& registry);   // RpTapu.cpp
void registerFolderLayouts(reports::ReportRegistry& registry); // RpFen.cpp

void registerReports(reports::ReportRegistry& registry)
{
    registerDeedLayouts(registry);
    registerFolderLayouts(registry);
}

} // namespace orv::deeds
