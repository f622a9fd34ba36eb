#pragma once
// Register import from register report tables exported from ArcGIS ("ArcGis Verisini Kütüğe
// Yaz"): pages from KutukRaporAna/KutukRaporNitelik, persons and legal persons as owner lines
// through Tasinmaz/TasinmazHisse, registration dates, rights from the numbered columns of
// KutukRaporBeyan/Serh/Irtifak and pledges from KutukRaporRehin, Rehin1, Rehin2. Every page links
// to itself (K_PARSEL_ID = PARSEL_ID); no separators or blank pages.

#include "import/registerdb/RegisterImport.h"

namespace orv::importer {

// Raises state.arcgisImport (it stays up for the rest of the process).
RegisterImportResult importArcgis(db::Connection& project, const SourceDatabase& source, AppState& state,
                                  Messenger& messenger, Progress& progress);

} // namespace orv::importer
