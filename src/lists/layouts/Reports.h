#pragma once
// Registers the list prints of this area under their report names.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::lists {

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::lists
