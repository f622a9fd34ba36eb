#pragma once
// Openers of the single-record entry dialogs and of save all / cancel all, registered by
// registerDataScreens for the main-window actions `KisiGirRv` (F5, "Kişi Gir (F5)", "Yeni Kişi Bilgisi"), `Kisi`, `PayGir`
// ("Yeni Pay Oranı"), `Kaydet` (F2) and `Iptal`. Screens that open the smaller code dialogs call
// openRecordView with the caption.

#include "app/ScreenRegistry.h"

#include <QString>

namespace orv::db {
class Dataset;
}
namespace orv::gui {
class RecordViewDialog;
}

namespace orv::app {

void registerDataScreens(ScreenRegistry& registry);

// Opens the dialog of that caption on its data-module dataset (or on `dataset` for the two
// dialogs whose dataset the caller sets). Modal dialogs run to their end and return null; the
// person dialog stays open and is returned. Null too when no project is open.
gui::RecordViewDialog* openRecordView(ScreenEnv& env, const QString& caption, db::Dataset* dataset = nullptr);

// F2 and "İptal" of every screen.
void saveAll(ScreenEnv& env);
void cancelAll(ScreenEnv& env);

} // namespace orv::app
