#pragma once
// The "Seç" and "Seçimi Kaldır" buttons of the parcel list: which parcels the list shows (those
// still being worked on, optionally only those marked for re-examination) and the first one whose
// block and parcel numbers start with what was typed.

#include <QString>
#include <functional>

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

// The rows the parcel list screen shows, decided for the screen's own view so that the dataset it
// shares with the other screens keeps its rows and position: the unlocked parcels, and with
// "Tekrar İncelenecekler" only those marked for re-examination.
using ParcelRowFilter = std::function<bool(const db::Dataset& parsel, int row)>;
ParcelRowFilter parcelListFilter(const db::Dataset& parsel, bool reexamine);
// The first row the filter lets through whose ADA and/or PARSEL start with the given texts, or -1.
int findParcelRow(const db::Dataset& parsel, const QString& ada, const QString& parsel_, const ParcelRowFilter& shown);

} // namespace orv::records
