#pragma once
// The parcel list readers ("ParselOku1Click", "ParselOkuIMR1Click"), the register imports
// ("TeskadOku", "Teskad_oku2", "NetcadOku"), the E-TAK imports ("EtakAktar1Click", "Etak21Click"), the
// person workbook import ("ExcelOku") and the register imports from Çağdaş, ArcGIS and Kelvan
// databases ("CagdasOku", "ArcOku", "KelvanOku") and the NEVA import ("Nevaoku").

#include "app/ScreenRegistry.h"

namespace orv::importer {

void registerScreens(app::ScreenRegistry& registry);

} // namespace orv::importer

namespace orv::importer::forms {

// One per screen file.
void registerPlistScreens(app::ScreenRegistry& registry);
void registerPersonWorkbookAction(app::ScreenRegistry& registry);
// BinaOku: the open dialog of CKS lists, then "Bina Oku (CKS)" on the chosen file.
void registerBuildingListScreen(app::ScreenRegistry& registry);
void registerSourceImportScreens(app::ScreenRegistry& registry);
void registerNevaScreen(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
