#pragma once
// The title records to apply (TAPU_GELEN with TAPU_HAKLAR and TAPU_REHINLER): finding them by
// owner or by their minutes-book reference, and applying one to the current parcel, which copies
// it (with its rights and pledges) into TAPULU, HAKLAR and REHINLER through the data module's
// datasets, so that the record rules run, and marks it applied.

#include "common/Messenger.h"
#include "db/Dataset.h"

#include <QString>
#include <optional>

namespace orv::db {
class TFrmDm;
}

namespace orv::titles {

inline QString reapplyQuestion()
{
    return QStringLiteral("Bu kayıt daha önce uygulanmış tekrar uygulamak istiyor musunuz?");
}

// Rows whose KISI_ID is the person's.
db::Dataset::RowPredicate ownerFilter(const QVariant& personId);
// Rows whose ZABIT_CILT, ZABIT_SAHIFE and SIRA equal the typed texts (each trimmed, compared as
// text); nothing when any of the three is empty (the search then leaves the grid as it was).
std::optional<db::Dataset::RowPredicate> referenceFilter(const QString& cilt, const QString& sahife, const QString& sira);

enum class ApplyOutcome {
    Applied,
    NoRecord, // no row shown: nothing to apply
    Declined, // already applied, and the repeat question answered no
    Locked,   // the parcel is locked, or there is no current parcel: the lock message was shown
    Failed,   // a post was refused or failed; everything was rolled back
};

struct ApplyResult {
    ApplyOutcome outcome = ApplyOutcome::NoRecord;
    int marked = 0; // TAPU_GELEN rows marked applied
    int rights = 0; // HAKLAR rows added
    int pledges = 0; // REHINLER rows added
};

// "Uygula": applies the current row of `Tapu_Uyg` to the current row of `Parsel`. Copies the row
// alone; marks it and the rows of the same record (same ZABIT_CILT, ZABIT_SAHIFE, SIRA and TARIH)
// applied. One transaction: a failure leaves the project as it was.
ApplyResult applyTitleRecord(db::TFrmDm& dm, Messenger& messenger);

} // namespace orv::titles
