/*
 * Attaches handlers to code datasets looked up by name, skipping any the data module lacks. The
 * code datasets sort by name on open and the constant datasets re-read after a post. A posted
 * Kod_Nitelik unit value that KOD_BIRIMDEGER lacks is inserted there.
 */
#include "db/rules/CodeRules.h"

#include "db/Connection.h"
#include "db/DataModule.h"

namespace orv::db::rules {

void attachCodeRules(TFrmDm& dm)
{
    // Gives null for a name the module lacks, and each use tests for that.
    auto ds = [&dm](const char* name) { return dm.dataset(QString::fromLatin1(name)); };
    for (const char* name : {"Kod_Nitelik", "Kod_Edinim", "Kod_Tespit"})
        if (Dataset* d = ds(name))
            d->afterOpen.add([](Dataset& x) { x.setIndexFieldNames(QStringLiteral("ADI")); });
    if (Dataset* d = ds("Sokak_Mevki"))
        d->afterOpen.add([](Dataset& x) { x.setIndexFieldNames(QStringLiteral("MAH_KOY_ID,ADI")); });

    // Kod_Pay re-reads itself in the share rules.
    for (const char* name : {"Sokak_Mevki", "Yerlesim", "Kad_Tek", "Muhtar", "Harc", "Bilirkisi", "Kad_sbt", "Kod_Birimdeger"})
        if (Dataset* d = ds(name))
            d->afterPost.add([](Dataset& x) { x.refresh(); });

    if (Dataset* d = ds("Kod_Nitelik"))
        d->afterPost.add([&dm](Dataset& x) {
            const QVariant value = x.value(QStringLiteral("BIRIM_DEGER"));
            if (!value.isValid() || value.isNull())
                return;
            Connection& c = dm.Conn();
            // The comparison uses doubles, so 25 and 25.0 count as the same value and no second
            // row is added. Kod_Birimdeger is re-read only when it is open and not being edited,
            // so a row typed there is left alone.
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_BIRIMDEGER WHERE BIRIM_DEGER = ?"), {value.toDouble()}).toLongLong() == 0) {
                c.execute(QStringLiteral("INSERT INTO KOD_BIRIMDEGER (BIRIM_DEGER) VALUES (?)"), {value.toDouble()});
                if (Dataset* b = dm.dataset(QStringLiteral("Kod_Birimdeger")); b && b->isActive() && !b->isEditing())
                    b->refresh();
            }
        });
}

} // namespace orv::db::rules
