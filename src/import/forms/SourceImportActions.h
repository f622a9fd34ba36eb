#pragma once
// The menu commands that read another package's database into the open project:
// - "Teskad Oku(Cilt/Sayfa Var)" (TeskadOku), "Teskad Oku (Cilt/Sayfa Yok)" (Teskad_oku2) and the
//   menu-less NetcadOku fill the large register; their file dialog is "Netcad Verisini Kütüğe
//   Aktar" and the register print screen opens after them;
// - "Etak Aktar (Eski Etak)" (EtakAktar1Click) and "Etak Aktar (Yeni Etak)" (Etak21Click) read an
//   E-TAK database ("Etak Verisini Kütüğe Aktar").
// Each runs on the main window's progress panel and prepares the project again afterwards, so every
// screen sees the new rows.

#include "app/ScreenRegistry.h"
#include "import/etak/EtakImport.h"
#include "import/teskad/TeskadImport.h"

namespace orv::importer::forms {

// True when a project is open; else false after "Açık bir proje yok.".
bool projectOpen(app::ScreenEnv& env);

// The command after its file dialog: what the menu entry runs once a file is chosen.
TeskadResult runTeskadImport(app::ScreenEnv& env, TeskadMember member, const QString& sourcePath);

EtakResult runEtakImport(app::ScreenEnv& env, EtakLayout layout, const QString& sourcePath);

void registerSourceImportScreens(app::ScreenRegistry& registry);

} // namespace orv::importer::forms
