#pragma once
// Register import from a Çağdaş register database ("Cagdaş Hrt. Verisini Kütüğe Yaz"): parcels
// (PARSEL with KOY and ILCE), owners (MALIK) and annotations (SERHBEYAN) become register pages,
// owner lines and rights. Parcel ids follow the parcels' stored order; owners and annotations
// find their parcel by village, block and parcel number. Pages run in volume/page order, a parcel
// with more than 30 owners over several pages, a disputed parcel as a bare 88888 page, a volume
// separator wherever the next volume is greater. Then area texts, the chain, the blank pages that
// complete the last volume and the links again.

#include "import/registerdb/RegisterImport.h"

namespace orv::importer {

RegisterImportResult importCagdas(db::Connection& project, const SourceDatabase& source, Messenger& messenger,
                                  Progress& progress);

} // namespace orv::importer
