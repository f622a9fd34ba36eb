#pragma once
// The lists of the title records not applied: "RepUygTapu" (A4 landscape, with the area and the
// reasons) and "RepUygTapuD" (A4 portrait).

#include "reports/ReportRegistry.h"

namespace orv::titles {

inline QString notAppliedListName() { return QStringLiteral("RepUygTapu"); }
inline QString notAppliedPortraitName() { return QStringLiteral("RepUygTapuD"); }

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::titles
