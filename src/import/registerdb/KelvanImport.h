#pragma once
// Register import from register tables in this program's own layout ("Kelvan Verisini Oku"):
// Kutuk_Buyuk copied into KUTUK_B by column position (checked against KUTUK_B first), a volume
// separator at each change of volume, Haklar, Rehinler and Malik copied column for column, the
// chain, and the area texts rewritten in the register's form.

#include "import/registerdb/RegisterImport.h"

#include <QString>
#include <QVariant>

namespace orv::importer {

RegisterImportResult importKelvan(db::Connection& project, const SourceDatabase& source, Messenger& messenger,
                                  Progress& progress);

// The area texts of a copied page (its m not empty): Ha "0" → "--", another Ha (not "-") on a page
// with a block → "-Ha-"; m as four digits up to 999; dm as two digits.
struct KelvanArea {
    QVariant ha, m, dm;
};
KelvanArea kelvanAreaTexts(const QVariant& ha, const QVariant& m, const QVariant& dm, const QVariant& ada);

} // namespace orv::importer
