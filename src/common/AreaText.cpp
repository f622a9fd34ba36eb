#include "common/AreaText.h"

#include "common/Rounding.h"

#include <cmath>

namespace orv::area {

AreaTexts areaTexts(std::optional<double> squareMetres)
{
    if (!squareMetres || *squareMetres == 0.0)
        return {};
    const double r = std::fabs(rounding::roundHalfEven(*squareMetres, 2));
    // Whole hundredths are exact in a 64-bit integer for any area a parcel can have.
    const long long cents = std::llround(r * 100.0);
    const long long hectares = cents / 1000000;
    const long long metres = (cents / 100) % 10000;
    const long long decimetres = cents % 100;
    // Written digit by digit: a parcel list of a whole village asks for these texts row by row.
    AreaTexts t;
    if (hectares == 0) {
        t.ha = QStringLiteral("-");
    } else {
        t.ha.reserve(22);
        t.ha += QLatin1Char('-');
        t.ha += QString::number(hectares);
        t.ha += QLatin1Char('-');
    }
    const char16_t m[4] = {char16_t(u'0' + metres / 1000), char16_t(u'0' + metres / 100 % 10),
                           char16_t(u'0' + metres / 10 % 10), char16_t(u'0' + metres % 10)};
    t.m = QString(reinterpret_cast<const QChar*>(m), 4);
    const char16_t dm[2] = {char16_t(u'0' + decimetres / 10), char16_t(u'0' + decimetres % 10)};
    t.dm = QString(reinterpret_cast<const QChar*>(dm), 2);
    t.fits = t.ha.size() <= 6;
    return t;
}

} // namespace orv::area
