#pragma once
// What the report window ("Raporlar") shows for a report name: the registered layout of that name
// built with the values its callers left in AppState (where the control signatures go, the person
// chosen in a list, the undocumented source, the owner parcel list's title and choice). A name no
// layout is registered under gives nothing, and the window stays empty.

#include "common/AppState.h"

#include <QMap>
#include <QString>
#include <memory>

namespace orv {
struct AppContext;
}
namespace orv::db {
class Connection;
}
namespace orv::reports {
class Report;
class ReportRegistry;
}

namespace orv::lists {

// The layout options the window passes for a report name (see lists/layouts/ListLayoutParts.h).
QMap<QString, QString> reportOptions(const AppState& state, const QString& reportName);

// The prepared layout from the program's reports, or null when no layout has that name. Raises on database errors.
// `extra` options (a dialog's choices for its own report) are added to those of the state.
std::unique_ptr<reports::Report> prepareReport(const reports::ReportRegistry& reports, db::Connection& connection,
                                               AppContext* app, const AppState& state, const QString& reportName,
                                               const QMap<QString, QString>& extra = {});

// The percentage typed into the zoom box: a text that is not a number counts as 100; the value is
// kept within 10 % and 400 %.
int zoomFromText(const QString& text);

} // namespace orv::lists
