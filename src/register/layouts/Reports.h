#pragma once
// The register area's printed outputs, registered by name.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::reg {

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::reg
