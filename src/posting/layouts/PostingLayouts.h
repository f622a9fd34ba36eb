#pragma once
// The two posting outputs, our own layouts: "ASKI_DAR", the posting list headed "ASKI İLAN
// CETVELİ", and "ASKIB_DAR", the information notice that precedes it ("ASKI BİLGİLENDİRME
// CETVELİ"). A3 landscape; the rows of the posting table in build order (ID), decorated by the
// row logic (separator lines, joint-ownership brackets).
//
// Layout options (ReportEnv::options): TABLE=ASKI|ASKI_ORMAN (default: the application's posting
// target, else ASKI), LINES=owners|parcels|none (default parcels).
// The four notes of each output come from the [ASKI] section of the settings file where given
// (NOT1…NOT4 for the list, BNOT1…BNOT4 for the notice), read at every build of the layout;
// "{KAD_MAH_ADI}" and "{ASKI_TRH}" in a note are replaced by the court and the posting date.

#include "reports/ReportRegistry.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace orv {
class IniFile;
}

namespace orv::reports {
class Report;
}

namespace orv::posting::layouts {

QString postingListName();        // "ASKI_DAR"
QString informationNoticeName();  // "ASKIB_DAR"
bool isPostingLayout(const QString& name);

// The four notes of the bottom block, numbered "1- …", with the court and date filled in.
QStringList postingNotes(bool informationNotice, const QString& court, const QString& postingDate, const IniFile& settings);

std::unique_ptr<reports::Report> buildPostingOutput(reports::ReportEnv& env, bool informationNotice);

} // namespace orv::posting::layouts
