/*
 * Registers the two posting layouts under their names and captions, both built by
 * buildPostingOutput, with the notice flag off for the list and on for the information notice.
 */
#include "posting/layouts/Reports.h"

#include "posting/layouts/PostingLayouts.h"
#include "reports/Layout.h"

namespace orv::posting {

void registerReports(reports::ReportRegistry& registry)
{
    registry.add(layouts::postingListName(), QStringLiteral("ASKI İLAN CETVELİ"),
                 [](reports::ReportEnv& env) { return layouts::buildPostingOutput(env, false); });
    registry.add(layouts::informationNoticeName(), QStringLiteral("ASKI BİLGİLENDİRME CETVELİ"),
                 [](reports::ReportEnv& env) { return layouts::buildPostingOutput(env, true); });
}

} // namespace orv::posting
