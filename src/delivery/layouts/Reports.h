#pragma once
// The printed outputs of the hand-over: "RPTESLIM" (hand-over list by block with the covering
// text), "RPBORDRO" (minutes delivery register naming the users) and "RPBORDRO2" (naming the
// treasury).

#include "reports/ReportRegistry.h"

namespace orv::delivery {

// Option of "RPTESLIM": COVER=<HTML of the covering text>; without it the stored text is filled
// with the counts of the project as it stands.
void registerReports(reports::ReportRegistry& registry);

} // namespace orv::delivery
