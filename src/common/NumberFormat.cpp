/*
 * Formats and parses numbers the Turkish way, with ',' as the decimal mark and '.' for grouping. A
 * double is first turned into decimal digit strings (Decimal), and all rounding is done on those
 * digits, so output never depends on binary noise. format reads a pattern of up to three
 * ';'-separated sections (positive, negative, zero), chooses one and hands it to formatSection.
 * formatGeneral and formatFixed are shortcuts built on the same path, and parse accepts either
 * mark on input.
 */
#include "common/NumberFormat.h"

#include "common/Rounding.h"

#include <QStringList>
#include <cmath>

namespace orv::numbers {
namespace {

// A finite value as decimal digit strings, without sign: intDigits has no leading zeros (empty for
// values below 1), fracDigits no trailing zeros.
struct Decimal {
    // The sign is kept apart so that formatting works on the absolute value.
    bool negative = false;
    QString intDigits;
    QString fracDigits;
    bool isZero() const
    {
        for (const QChar c : intDigits)
            if (c != QLatin1Char('0'))
                return false;
        for (const QChar c : fracDigits)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

// Splits plain decimal text ("1234.5", "0.001", "3") into its digit strings.
Decimal fromPlainText(const QString& text, bool negative)
{
    Decimal d;
    d.negative = negative;
    const int point = text.indexOf(QLatin1Char('.'));
    d.intDigits = point < 0 ? text : text.left(point);
    d.fracDigits = point < 0 ? QString() : text.mid(point + 1);
    // Leading integer zeros and trailing fraction zeros go, so "0.0010" splits into "" and "001".
    while (d.intDigits.startsWith(QLatin1Char('0')))
        d.intDigits.remove(0, 1);
    while (d.fracDigits.endsWith(QLatin1Char('0')))
        d.fracDigits.chop(1);
    return d;
}

Decimal toDecimal(double value)
{
    // Zero, infinities and NaN all give the empty, non-negative Decimal.
    if (!std::isfinite(value) || value == 0.0)
        return Decimal{};
    return fromPlainText(QString::fromStdString(rounding::shortestDecimal(std::fabs(value))), value < 0);
}

// Half to even on the decimal digits, the same rounding as everywhere else in the program.
void roundTo(Decimal& d, int decimals)
{
    // Nothing changes when the digits already fit, so padding with zeros is left to formatSection.
    if (d.fracDigits.size() <= decimals)
        return;
    QString text = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    text += QLatin1Char('.') + d.fracDigits;
    // Precision is capped at 15 decimals, even when more are asked for.
    d = fromPlainText(rounding::roundHalfEvenText(text, std::min(decimals, 15)), d.negative);
}

QString group(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: "1234567"
        // gives "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// Splits on ';' outside quotes.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        // Quotes stay in each section for formatSection to read; an unclosed quote swallows the
        // rest, later ';' included.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isDigitChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Formats the absolute value of d with one section; prefix and suffix literals kept.
QString formatSection(Decimal d, const QString& section)
{
    // Literals before and after the digit placeholders; quoted text is copied without its quotes.
    QString prefix, suffix, numeric;
    QChar quote;
    // The first digit character ends the prefix, and the first quote or other character after the
    // digits starts the suffix; from then on even '0' or '#' is literal suffix text.
    int stage = 0; // 0 prefix, 1 numeric, 2 suffix
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (stage == 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (stage == 1)
                stage = 2;
            continue;
        }
        if (isDigitChar(c) && stage < 2) {
            stage = 1;
            numeric += c;
        } else if (stage == 0) {
            prefix += c;
        } else {
            stage = 2;
            suffix += c;
        }
    }
    // A section without placeholders prints only its literals, whatever the value.
    if (numeric.isEmpty())
        return prefix + suffix;

    const int point = numeric.indexOf(QLatin1Char('.'));
    const QString intPat = point < 0 ? numeric : numeric.left(point);
    const QString fracPat = point < 0 ? QString() : numeric.mid(point + 1);
    // For "#,##0.0#": grouping on, minInt 1, minFrac 1, maxFrac 2, so 1234.5 gives "1.234,5" and
    // 1234.567 is rounded to "1.234,57".
    const bool grouping = intPat.contains(QLatin1Char(','));
    const int minInt = int(intPat.count(QLatin1Char('0')));
    const int minFrac = int(fracPat.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPat.count(QLatin1Char('#')));

    roundTo(d, maxFrac);
    QString intDigits = d.intDigits;
    // With no '0' before the point, a value below 1 gets no integer digit: "#.##" turns 0.5 into
    // ",5".
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    QString frac = d.fracDigits;
    while (frac.size() < minFrac)
        frac += QLatin1Char('0');

    QString out = prefix + (grouping ? group(intDigits) : intDigits);
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    return out + suffix;
}

} // namespace

QString format(double value, const QString& pattern)
{
    if (pattern.trimmed().isEmpty())
        return formatGeneral(value);
    if (!std::isfinite(value))
        return QString();
    // secs holds at least one element, since sections always appends the last piece.
    const QStringList secs = sections(pattern);
    Decimal d = toDecimal(value);
    const bool negative = d.negative;
    d.negative = false;

    // The zero section applies to a value that shows as zero in the positive section's precision.
    const QString& positive = secs[0];
    const int point = positive.indexOf(QLatin1Char('.'));
    int maxFrac = 0;
    if (point >= 0)
        for (int i = point + 1; i < positive.size() && isDigitChar(positive[i]); ++i)
            maxFrac += positive[i] == QLatin1Char('0') || positive[i] == QLatin1Char('#');
    Decimal rounded = d;
    roundTo(rounded, maxFrac);
    // The zero test uses the positive section's precision, so with "0.00" a value of -0.001 counts
    // as zero and prints without a sign. The unrounded value is passed on so that the chosen
    // section rounds it to its own precision.
    if (rounded.isZero()) {
        if (secs.size() >= 3)
            return formatSection(d, secs[2]);
        return formatSection(d, positive);
    }
    if (negative) {
        // A non-empty negative section supplies its own sign: "0;(0)" turns -5 into "(5)". An
        // empty one, as in "0;;x", falls back to '-' before the positive section.
        if (secs.size() >= 2 && !secs[1].isEmpty())
            return formatSection(d, secs[1]);
        return QLatin1Char('-') + formatSection(d, positive);
    }
    return formatSection(d, positive);
}

QString formatGeneral(double value)
{
    if (!std::isfinite(value))
        return QString();
    Decimal d = toDecimal(value);
    // Up to 15 decimals, no grouping and a comma mark: -1234.5 gives "-1234,5".
    roundTo(d, 15);
    if (d.isZero())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    out += d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!d.fracDigits.isEmpty())
        out += QLatin1Char(',') + d.fracDigits;
    return out;
}

QString formatFixed(double value, int decimals, bool grouping)
{
    // Two decimals with grouping builds "#,##0.00", so 1234.5 gives "1.234,50"; zero or fewer
    // decimals round to a whole number.
    QString pattern = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format(value, pattern);
}

double parse(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    const int comma = t.lastIndexOf(QLatin1Char(','));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    // When both marks appear, the later one is the decimal mark: "1.234,56" and "1,234.56" both
    // become 1234.56.
    if (comma >= 0 && dot >= 0) {
        if (comma > dot) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (comma >= 0) {
        // More than one comma with no dot cannot be read, so ok is false and the result is 0.
        if (t.count(QLatin1Char(',')) > 1) {
            if (ok)
                *ok = false;
            return 0;
        }
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0 && t.count(QLatin1Char('.')) > 1) {
        // Only grouping dots ("1.234.567").
        t.remove(QLatin1Char('.'));
    }
    bool good = false;
    const double v = t.toDouble(&good);
    // A failed read returns 0; ok may be null when the caller does not need it.
    if (ok)
        *ok = good && !t.isEmpty();
    return good ? v : 0;
}

} // namespace orv::numbers
