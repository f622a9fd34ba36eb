#pragma once
// The eight register layouts (large/small book, left/right side, ruled continuous form or
// pre-printed sheet), all made by one builder. Each page row of the selection is one page.

#include "register/RegisterPrint.h"

#include <memory>

namespace orv::reports {
class Report;
struct ReportEnv;
} // namespace orv::reports

namespace orv::reg::layouts {

struct RegisterLayoutOptions {
    RegisterKind book = RegisterKind::Large;
    RegisterSide side = RegisterSide::Left;
    bool ruled = true;     // continuous form with its ruling and headings; else data only
    bool bigPaper = false; // pre-printed large sheets of 381 × 610 mm instead of 356 × 559 mm
    PageSelection selection = PageSelection::All;
};

// Report names: RPKUTUK_<B|K>_<SOL|SAG>[_MATBU].
QString registerReportName(const RegisterLayoutOptions& options);
// The window's caption of a side: "Tapu Kütüğü Sol" / "Tapu Kütüğü Sağ".
QString registerSideCaption(RegisterSide side);

std::unique_ptr<reports::Report> buildRegisterReport(db::Connection& conn, const RegisterLayoutOptions& options,
                                                     const RegisterPrintSettings& settings);
// The same, reading the settings file now (what every print does); options from the env:
// SECIM=tumu|beyanlar|…, BUYUK_KAGIT=1.
std::unique_ptr<reports::Report> buildRegisterReport(reports::ReportEnv& env, RegisterLayoutOptions options);

} // namespace orv::reg::layouts
