#pragma once
// What the bulk entry screens of persons and codes share: a code drop-down, the refresh of a shown
// dataset after a bulk run, and the check for an open project before a screen opens.

class QComboBox;
class QString;

namespace orv {
struct AppContext;
}
namespace orv::app {
struct ScreenEnv;
}
namespace orv::db {
class Connection;
}

namespace orv::persons {

// The named rows (ID, ADI) of a code table, in the given order; the first one chosen.
void fillCodeCombo(QComboBox* combo, db::Connection& c, const QString& table, const QString& order);
// Reads the data module's dataset of that name again, unless it is closed or being edited.
void refreshIdleDataset(AppContext& ctx, const char* name);
// True with an open project; otherwise says "Açık bir proje yok." and gives false.
bool projectOpen(app::ScreenEnv& env);

} // namespace orv::persons
