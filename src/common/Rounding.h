#pragma once
// Half-to-even rounding to n decimals, done on the decimal digits a user sees rather than on the
// binary value: 0.125 → 0.12, 12.25 → 12.2, 2.675 → 2.68 (the shortest text that reads back as the
// double is rounded, so a value typed as 2.675 rounds like 2.675, not like 2.67499999…). Amounts,
// fees and shares all round this way, in C++ and (through ROUNDHE) in SQL.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace orv::rounding {

// Rounds x half to even at `decimals` places (0…15; negative counts as 0). NaN and infinities pass
// through unchanged.
double roundHalfEven(double x, int decimals);

// The same on decimal text ("-2.675", "12.25", "1e-3", "1,5" with a decimal comma). Returns the
// rounded value as plain decimal text without trailing zeros ("2.68", "12.2", "-0.12", "3");
// an empty string and ok=false when the text is not a number.
QString roundHalfEvenText(QStringView decimal, int decimals, bool* ok = nullptr);

// Shortest plain (non-exponent) decimal text that reads back as x, e.g. 0.1 → "0.1".
std::string shortestDecimal(double x);

} // namespace orv::rounding
