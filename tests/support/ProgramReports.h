#pragma once
// The program's printed outputs as both programs register them, built afresh for one test.
#include "app/Registration.h"
#include "reports/ReportRegistry.h"

namespace orv::test {

inline reports::ReportRegistry programReports()
{
    reports::ReportRegistry registry;
    app::registerAllReports(registry);
    return registry;
}

} // namespace orv::test
