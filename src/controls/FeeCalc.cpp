/*
 * Pure fee and building arithmetic over values the callers read. The three fee functions differ
 * only in when they round and how MIN_HARC applies: the bulk run raises the rounded amount, the
 * single-parcel run compares the unrounded amount, and the table-wide update leaves zero amounts
 * at zero.
 */
#include "controls/FeeCalc.h"

namespace orv::controls {

ParcelFeeResult bulkParcelFee(const ParcelFeeInput& parcel, double unitValue, const BulkFeeOptions& options,
                              const FeeRates& rates)
{
    ParcelFeeResult r;
    r.unitValue = unitValue;
    const double base = parcel.area * unitValue + parcel.buildingValue;
    r.base = r2(base);
    r.rate = parcel.ownRate;
    if (options.exempt || parcel.exempt) {
        r.amount = 0;
        r.exempt = true;
        return r;
    }
    r.exempt = false;
    double rate = parcel.ownRate;
    if (!(rate > 0)) {
        rate = rates.rateFor(parcel.titled, options.ownerPresent);
        r.rate = rate;
        r.rateFromTable = true;
        r.ownerPresent = options.ownerPresent;
    }
    // Example: rate 5 and base 12000 give 5 × 12000 / 1000 = 60.00; with MIN_HARC 75 the amount
    // becomes 75.
    r.amount = r2(rate * base / 1000.0);
    if (r.amount < rates.minHarc)
        r.amount = rates.minHarc;
    return r;
}

SingleFeeResult singleParcelFee(double area, double buildingValue, double unitValue, double rate, bool exempt,
                                double minHarc)
{
    SingleFeeResult r;
    r.base = area * unitValue + buildingValue;
    const double amount = rate * r.base / 1000.0;
    // Exemption is applied last, so it overrides the MIN_HARC raise.
    r.amount = amount < minHarc ? minHarc : r2(amount);
    if (exempt)
        r.amount = 0;
    return r;
}

double tableWideAmount(double base, double rate, bool exempt, double minHarc)
{
    double amount = r2(base * rate / 1000.0);
    if (exempt)
        amount = 0;
    // Unlike the bulk run, a zero amount from exemption or a zero rate is not raised to MIN_HARC.
    if (amount > 0 && amount < minHarc)
        amount = minHarc;
    return amount;
}

std::optional<int> depreciationBand(int age)
{
    if (age < 0)
        return std::nullopt;
    static const int upper[] = {3, 5, 10, 15, 20, 30, 40, 50, 75};
    for (int i = 0; i < 9; ++i)
        if (age <= upper[i])
            return i;
    // Ages above 75 pass every bound and take band 9; age 12 stops at bound 15, band 3.
    return 9;
}

std::optional<int> depreciationPercent(const DepreciationBands& bands, int age)
{
    const auto band = depreciationBand(age);
    if (!band)
        return std::nullopt;
    return bands[static_cast<size_t>(*band)];
}

double buildingValue(double floorArea, double unitCost, int percent)
{
    const double gross = floorArea * unitCost;
    // Example: 100 × 500 = 50000 gross, 20 percent leaves 40000.
    return gross - gross * percent / 100.0;
}

} // namespace orv::controls
