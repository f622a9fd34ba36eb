#pragma once
// The "Seç" and "Seçimi Kaldır" buttons of the parcel list: narrow the parcel dataset to the
// parcels still being worked on (optionally only those marked for re-examination) and move to the
// first one whose block and parcel numbers start with what was typed.

#include <QString>

namespace orv::db {
class Dataset;
}

namespace orv::records {

struct ParcelSelection {
    QString ada;            // "Ada": start of the block number, empty for any
    QString parsel;         // "Parsel": start of the parcel number, empty for any
    bool reexamine = false; // "Tekrar İncelenecekler"
    // "Tutanağı Hazırlananlar" / "Tutanağı Hazır Olmayanlar": offered on the screen, but the list
    // shows unlocked parcels only, so they do not narrow it further.
    bool prepared = false;
    bool notPrepared = false;
};

// Whether a parcel row is locked; an empty flag counts as unlocked (a parcel starts unlocked).
bool isParcelLocked(const db::Dataset& parsel, int row);

// Filters to unlocked parcels (the list's view when it is shown).
void filterUnlockedParcels(db::Dataset& parsel);

// Applies the selection: the filter, then the move. Returns whether a parcel was found when a
// number was given (true when none was given and nothing had to be found).
bool selectParcels(db::Dataset& parsel, const ParcelSelection& selection);

// The visible row whose ADA and/or PARSEL start with the given texts, or -1.
int findParcelRow(const db::Dataset& parsel, const QString& ada, const QString& parsel_);

// "Seçimi Kaldır".
void clearParcelSelection(db::Dataset& parsel);

} // namespace orv::records
