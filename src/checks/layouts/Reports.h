#pragma once
// The printed outputs of the checks area: "ADAIZLE" ("Ada İzleme Cetveli").

#include <memory>

namespace orv::reports {
class Report;
class ReportRegistry;
struct ReportEnv;
} // namespace orv::reports

namespace orv::checks {

void registerReports(orv::reports::ReportRegistry& registry);

// The block tracking sheet, read afresh from the project each time it is built.
std::unique_ptr<reports::Report> buildAdaIzlemeReport(reports::ReportEnv& env);

} // namespace orv::checks
