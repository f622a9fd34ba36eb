#pragma once
// "RPPARSEL" ("Parsel listesi"): the parcel list of the work area, block by block. Options:
// ADA=<block number> limits the list to one block.

#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <memory>

namespace orv::records::layouts {

std::unique_ptr<reports::Report> buildParselList(reports::ReportEnv& env);

} // namespace orv::records::layouts
