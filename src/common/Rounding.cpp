/*
 * Rounds half to even on decimal digits rather than on the binary value. A double is first written
 * as its shortest round-trip fixed text (shortestDecimal); roundMagnitude rounds that digit
 * string, tidy trims it, and roundHalfEven reads the result back. roundHalfEven first tries a fast
 * path that skips the text work when the scaled value is already an integer to within a relative
 * 1e-9. roundHalfEvenText starts from text, accepting a decimal comma and, through
 * std::from_chars, exponent forms.
 */
#include "common/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace orv::rounding {
namespace {

// Upper bound on decimals in both public functions; kPowers has an entry for each value from 0 to
// 15.
constexpr int kMaxDecimals = 15;

// Rounds the unsigned plain decimal text `digits` ("123.4567") half to even at `decimals` places.
std::string roundMagnitude(std::string_view digits, int decimals)
{
    // Worked cases: "2.675" at 2 keeps "267", the next digit is 5 with nothing after it and 7 is
    // odd, so it rounds up to "2.68"; "0.125" keeps "012" and stays "0.12" because 2 is even;
    // "9.995" carries through every 9 and gets a leading 1, giving "10.00".
    const auto dot = digits.find('.');
    std::string intPart(dot == std::string_view::npos ? digits : digits.substr(0, dot));
    std::string frac(dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1));
    if (intPart.empty())
        intPart = "0";
    // Text that is already short enough is returned unpadded, so "1.5" at 2 decimals stays "1.5";
    // a missing integer part, as in ".5", becomes "0".
    if (static_cast<int>(frac.size()) <= decimals)
        return intPart + (frac.empty() ? std::string() : "." + frac);

    std::string kept = intPart + frac.substr(0, decimals);
    const char first = frac[decimals];
    // A non-zero digit after the first dropped one puts the value above the half, so it rounds up
    // whatever the parity of the last kept digit.
    const bool tailNonZero = std::any_of(frac.begin() + decimals + 1, frac.end(), [](char c) { return c != '0'; });
    const bool lastOdd = ((kept.back() - '0') % 2) != 0;
    const bool up = first > '5' || (first == '5' && (tailNonZero || lastOdd));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        // Every kept digit was 9: the carry adds a leading digit, which intLen below counts as
        // part of the integer.
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    const std::size_t intLen = kept.size() - decimals;
    std::string out = kept.substr(0, intLen);
    if (decimals > 0)
        out += "." + kept.substr(intLen);
    return out;
}

// Drops trailing fractional zeros and a bare dot; "-0" becomes "0".
std::string tidy(std::string s)
{
    // Zeros are stripped only when there is a dot, so "10" keeps its zero; rounding -0.001 to 2
    // places gives "-0.00", which becomes "-0." and then "-0", and finally "0".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

// The sign is split off so that only the magnitude is rounded, which makes rounding symmetric:
// "-2.675" gives "-2.68". A leading '+' is dropped.
std::string roundSigned(std::string_view text, int decimals)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        text.remove_prefix(1);
    std::string out = roundMagnitude(text, decimals);
    return tidy(negative ? "-" + out : out);
}

// Accepts an optional sign, then digits and at most one dot, with at least one digit: "12." and
// ".5" pass, while "1e-3", "." and "1.2.3" do not.
bool isPlainDecimal(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    bool digit = false, dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digit;
}

} // namespace

// std::to_chars in fixed format with no precision writes the fewest digits that read back as x;
// the buffer is sized for the longest fixed form of a finite double.
std::string shortestDecimal(double x)
{
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
    return std::string(buf.data(), res.ptr);
}

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Most values (areas, amounts) already have no more decimals than asked for: then there is no
    // tie to settle, and the decimal value is the scaled integer. Only values within a hair of
    // such an integer take this path, so a true half (2.675 → 267.5) never does.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < static_cast<int>(std::size(kPowers))) {
        const double scale = kPowers[decimals];
        const double y = x * scale;
        // Scaled magnitudes of 1e15 and above always take the decimal text path.
        if (std::fabs(y) < 1e15) {
            const double r = std::nearbyint(y);
            // Example: 0.1 + 0.2 at 2 decimals scales to 30.000000000000004, which is within
            // tolerance of 30, so 0.3 is returned. 2.675 scales to just under 267.5, half a unit
            // from any integer, so it takes the text path.
            if (std::fabs(y - r) <= 1e-9 * std::max(1.0, std::fabs(y)))
                return r / scale;
        }
    }
    // Slow path: round the shortest decimal text and read it back. roundSigned yields only a sign,
    // digits and a dot, which from_chars reads as a plain decimal.
    const std::string rounded = roundSigned(shortestDecimal(x), decimals);
    double out = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), out);
    return out;
}

QString roundHalfEvenText(QStringView decimal, int decimals, bool* ok)
{
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string s = decimal.trimmed().toString().toStdString();
    // A decimal comma becomes a dot, so "1,5" reads as 1.5; grouped text such as "1.234,5" becomes
    // "1.234.5", is not a plain decimal, and fails the full-length check below.
    std::replace(s.begin(), s.end(), ',', '.');
    if (!isPlainDecimal(s)) {
        // Exponent forms and the like: read as a double, then round its shortest text.
        double v = 0;
        // std::from_chars does not accept a leading '+', so it is stepped over; "1e-3" reads as
        // 0.001 and is then rounded from its shortest text "0.001".
        const char* b = s.data() + ((!s.empty() && s.front() == '+') ? 1 : 0);
        const auto res = std::from_chars(b, s.data() + s.size(), v);
        // The whole text must be consumed and the value must be finite: "12abc", "inf" and an
        // empty string give ok=false and an empty result.
        if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) {
            if (ok)
                *ok = false;
            return QString();
        }
        s = shortestDecimal(v);
    }
    if (ok)
        *ok = true;
    return QString::fromStdString(roundSigned(s, decimals));
}

} // namespace orv::rounding
