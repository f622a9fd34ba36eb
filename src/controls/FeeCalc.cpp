#include "controls/FeeCalc.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>

namespace orv::controls {

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    // Work on the shortest decimal text of the value (what the user typed and sees), so that a
    // tie such as 12.25 is a tie even though its binary value lies a hair beside it.
    const QString text = QString::number(x, 'f', 12);
    const int dot = text.indexOf(QLatin1Char('.'));
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    const int intLen = dot - (negative ? 1 : 0);
    const int keep = intLen + decimals; // digits kept
    if (keep < 0)
        return 0.0;
    if (keep >= digits.size())
        return x;
    QString kept = digits.left(keep);
    const QString rest = digits.mid(keep);
    bool roundUp = false;
    const QChar first = rest.at(0);
    if (first > QLatin1Char('5'))
        roundUp = true;
    else if (first == QLatin1Char('5')) {
        const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (beyond)
            roundUp = true;
        else {
            const int last = kept.isEmpty() ? 0 : kept.back().digitValue();
            roundUp = (last % 2) == 1;
        }
    }
    // The kept digits as an integer, then scaled back.
    double whole = kept.isEmpty() ? 0.0 : kept.toDouble();
    if (roundUp)
        whole += 1.0;
    double result = whole / std::pow(10.0, decimals);
    // Reparse through text so the result is the double nearest to the decimal value.
    result = QString::number(result, 'f', decimals).toDouble();
    return negative ? -result : result;
}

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
    return gross - gross * percent / 100.0;
}

} // namespace orv::controls
