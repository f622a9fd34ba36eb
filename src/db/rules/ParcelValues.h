#pragma once
// The derived columns of a parcel row as a plain function, so that every writer of parcels applies
// the same rule: the parcel dataset before posting, and bulk runs that write rows with SQL.

#include <QString>
#include <optional>

namespace orv::db::rules {

// Determination without documents (KOD_TESPIT id 4).
constexpr int kTespitBelgesiz = 4;
// Irrigated undocumented land counts two and a half times.
constexpr double kSuluFactor = 2.5;

struct ParcelValues {
    std::optional<int> tespit;
    bool kuru = true;
    std::optional<double> yuzolcum;
    std::optional<double> belgesizSulu;
    std::optional<double> belgesizKuru;
    std::optional<double> belgesizToplam;
    QString ha, m, dm; // an empty text is stored as NULL
};

struct DeriveOptions {
    bool newRow = true;
    // The area when the edit began; the texts are rewritten only when the area changed.
    std::optional<double> areaAtStart;
};

// Applies the undocumented areas and the area texts. An area of 0 or none empties Ha, m and dm.
void deriveParcelValues(ParcelValues& p, const DeriveOptions& options);

} // namespace orv::db::rules
