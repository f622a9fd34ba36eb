#pragma once
// The list prints of the report window, each a builder registered under its report name: the
// acquisition-kind lists (RPHIBE, RPSATIS, RPVERASET, RPDAVALI), the undocumented prints
// (RPBELGESIZ, REPBELGESIZ), the owner prints (REPMALIK, RPMALIYE) and the commission lists
// (RPKomisyon1, RPKomisyon2). Options: see ListLayoutParts.h.

#include "reports/ReportRegistry.h"

#include <memory>

namespace orv::reports {
class Report;
}

namespace orv::lists::layouts {

std::unique_ptr<reports::Report> buildRpHibe(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpSatis(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpVeraset(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpDavali(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpBelgesiz(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRepBelgesiz(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRepMalik(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpMaliye(reports::ReportEnv& env);

} // namespace orv::lists::layouts
