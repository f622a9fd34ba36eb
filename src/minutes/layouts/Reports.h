#pragma once
// The printed outputs of the minutes: the cadastral minutes and the commission minutes.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::minutes {

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::minutes
