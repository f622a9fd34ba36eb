#pragma once
// The hidden "Dosya" commands that fill the large register from another package's register
// database: "Cagdaş Hrt. Verisini Kütüğe Yaz" (CagdasOku), "ArcGis Verisini Kütüğe Yaz" (ArcOku) and
// "Kelvan Verisini Oku" (KelvanOku). Each asks for the source file in the open dialog "OpenPrj",
// whose title names the member; a cancelled dialog ends the command before anything is changed.

#include "app/ScreenRegistry.h"
#include "import/registerdb/RegisterImport.h"

class QWidget;

namespace orv::importer::forms {

// The open dialog of a member: the chosen file, empty when the dialog was cancelled.
QString chooseRegisterSource(QWidget* parent, RegisterSource kind, const QString& startFolder);

// Runs a member on `file` against the open project and reloads the data layer afterwards.
RegisterImportResult runRegisterImportCommand(app::ScreenEnv& env, RegisterSource kind, const QString& file);

void registerRegisterImportCommands(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
