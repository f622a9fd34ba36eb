#pragma once
// The deed layouts ("RPTAPU1", "RPTAPU", "RPTAPUTEK", "TapuMaho", "OzerTD", "OzerTM"), the card
// index "RPKARTEKS" and the survey folder ("RPFEN" per block, "RPFEN2" whole).
//
// Options (keys upper case): BLOCKS=<a,b,…> narrows to blocks; ADA, PARSEL ("Seçime Göre Süz",
// owner deeds); ORDER=owner|parcel (register deeds); DUPLEX=vertical|horizontal ("RPTAPU");
// margins SSOL, SUST, SSAG, SALT and KADASTRO (the acquisition word) override the settings file.

#include "reports/ReportRegistry.h"

#include <QList>

namespace orv::deeds {

void registerReports(reports::ReportRegistry& registry);

// The blocks of a BLOCKS option; raises std::invalid_argument on a word that is no whole number.
QList<int> blocksOption(const reports::ReportEnv& env);

} // namespace orv::deeds
