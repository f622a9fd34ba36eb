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

// One registry for the whole test program, built on first use.
inline const reports::ReportRegistry& sharedProgramReports()
{
    static const reports::ReportRegistry registry = programReports();
    return registry;
}

} // namespace orv::test
