#pragma once
// The posting area's printed outputs, registered by name.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::posting {

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::posting
