#pragma once
// The printed outputs of the parcel records.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::records {

void registerReports(reports::ReportRegistry& registry);

} // namespace orv::records
