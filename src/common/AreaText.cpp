#include "common/AreaText.h"

#include "common/Rounding.h"

#include <cmath>

namespace orv::area {

AreaTexts areaTexts(double squareMetres)
{
    const double r = std::fabs(rounding::roundHalfEven(squareMetres, 2));
    // Whole hundredths are exact in a 64-bit integer for any area a parcel can have.
    const long long cents = std::llround(r * 100.0);
    const long long hectares = cents / 1000000;
    const long long metres = (cents / 100) % 10000;
    const long long decimetres = cents % 100;
    AreaTexts t;
    t.ha = hectares == 0 ? QStringLiteral("-") : QStringLiteral("-%1-").arg(hectares);
    t.m = QString::number(metres).rightJustified(4, QLatin1Char('0'));
    t.dm = QString::number(decimetres).rightJustified(2, QLatin1Char('0'));
    return t;
}

} // namespace orv::area
