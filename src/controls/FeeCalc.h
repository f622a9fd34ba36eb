#pragma once
// The fee arithmetic shared by the single-parcel "Hesapla" of the minutes screen, the bulk fee run
// and the table-wide rate update. Pure functions: the callers read and write the rows.
//
// Rates are per thousand. Every rounding is half to even.

#include "common/Rounding.h"

#include <array>
#include <optional>

namespace orv::controls {

// The one row of HARC.
struct FeeRates {
    double bilTapulu = 0;      // titled, owner present
    double bilTapulusuz = 0;   // titled, owner absent
    double bilmTapulu = 0;     // untitled, owner present
    double bilmTapulusuz = 0;  // untitled, owner absent
    double minHarc = 0;        // lowest fee

    double rateFor(bool titled, bool ownerPresent) const
    {
        if (titled)
            return ownerPresent ? bilTapulu : bilTapulusuz;
        return ownerPresent ? bilmTapulu : bilmTapulusuz;
    }
};

// Two-decimal rounding of amounts, ties to even on the decimal value (0.125 → 0.12).
inline double r2(double x) { return rounding::roundHalfEven(x, 2); }

// What the bulk run reads of one parcel.
struct ParcelFeeInput {
    double area = 0;          // YUZOLCUM
    double buildingValue = 0; // BINA_DEGERI
    double ownRate = 0;       // HARC_ORANI as stored; above 0 it is used unchanged
    bool titled = false;      // TAPULU
    bool exempt = false;      // MUAF
};

struct BulkFeeOptions {
    bool ownerPresent = false; // "Hazır Bulunan" (else "Hazır Bulunmayan")
    bool exempt = false;       // "Muaf" ticked
};

// What the bulk run writes back.
struct ParcelFeeResult {
    double unitValue = 0;  // BIRIM_M2
    double base = 0;       // HARCA_ESAS_DEGER, rounded to 2 decimals
    double amount = 0;     // TUTAR
    double rate = 0;       // HARC_ORANI
    bool exempt = false;   // MUAF
    bool rateFromTable = false;
    bool ownerPresent = false; // HAZIR_BULUNAN, written only when rateFromTable
};

// One parcel of the bulk run: base = area × unit + building value; an exempt parcel owes 0; a
// parcel with its own rate keeps it; otherwise the table's rate for its title and the chosen
// presence. The rounded amount is raised to MIN_HARC only when strictly below it.
ParcelFeeResult bulkParcelFee(const ParcelFeeInput& parcel, double unitValue, const BulkFeeOptions& options,
                              const FeeRates& rates);

// The minutes screen's "Hesapla": the unrounded amount is compared with MIN_HARC; the rate is the
// one shown on the screen.
struct SingleFeeResult {
    double base = 0;
    double amount = 0;
};
SingleFeeResult singleParcelFee(double area, double buildingValue, double unitValue, double rate, bool exempt,
                                double minHarc);

// "Harç Miktarlarını Güncelle": the amount of a parcel after the table-wide update (rounded
// amount, 0 when exempt, raised to MIN_HARC when above 0 and below it).
double tableWideAmount(double base, double rate, bool exempt, double minHarc);

// Building depreciation. Percentages of one depreciation class in the order of the columns
// A_PAYI_0_3 … A_PAYI_75.
using DepreciationBands = std::array<int, 10>;
// The band of an age: 0–3, 4–5, 6–10, 11–15, 16–20, 21–30, 31–40, 41–50, 51–75, over 75.
// A negative age has no band.
std::optional<int> depreciationBand(int age);
std::optional<int> depreciationPercent(const DepreciationBands& bands, int age);
// Floor area × unit cost less the depreciation percent.
double buildingValue(double floorArea, double unitCost, int percent);

} // namespace orv::controls
