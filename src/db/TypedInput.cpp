/*
 * Turns typed text, or a number that arrives as a number, into the value a column stores, or into
 * a refusal. parseTyped and checkNumber both trim and upper-case the declared type, then sort it
 * into one of five kinds with kindOf. parseTyped hands text columns the text as it is and maps an
 * empty text to NULL. It reads yes/no words and dates itself, and a number only after
 * wellFormedNumber accepts its shape. Every number ends in checkRange, which refuses NaN, infinity
 * and values outside rangeOf's bounds, and stores an integer kind as a qlonglong.
 */
#include "db/TypedInput.h"

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/TurkishText.h"
#include "db/Connection.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <limits>

namespace orv::db {
namespace {

enum class Kind { Text, Integer, Float, Date, Bool };

// The defaults span every finite double, so a type rangeOf has no bounds for lets through any
// finite value.
struct Range {
    double low = -std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::max();
};

// The yes/no and date names are tested before Connection's integer and float tests, so "BIT" or
// "TIMESTAMP" are taken as yes/no or date whatever those tests would say. Anything none of the
// tests claims, an empty type included, is text.
Kind kindOf(const QString& upper)
{
    if (upper == QLatin1String("LOGICAL") || upper == QLatin1String("YESNO") || upper == QLatin1String("BIT") ||
        upper == QLatin1String("BOOLEAN") || upper == QLatin1String("BOOL"))
        return Kind::Bool;
    if (upper == QLatin1String("DATE") || upper.startsWith(QLatin1String("DATETIME")) || upper == QLatin1String("TIMESTAMP"))
        return Kind::Date;
    if (Connection::isIntegerType(upper))
        return Kind::Integer;
    if (Connection::isFloatType(upper))
        return Kind::Float;
    return Kind::Text;
}

// Integer types named nowhere here, INTEGER and LONG among them, get the 32-bit signed range.
// Float types other than SINGLE, CURRENCY and MONEY get the unbounded default.
Range rangeOf(const QString& upper, Kind kind)
{
    if (kind == Kind::Integer) {
        if (upper == QLatin1String("BYTE") || upper == QLatin1String("TINYINT"))
            return {0, 255};
        if (upper == QLatin1String("SHORT") || upper == QLatin1String("SMALLINT"))
            return {-32768, 32767};
        if (upper == QLatin1String("BIGINT") || upper == QLatin1String("COUNTER") || upper == QLatin1String("AUTOINCREMENT"))
            return {-9007199254740992.0, 9007199254740992.0}; // every whole number a double holds exactly
        return {-2147483648.0, 2147483647.0};                  // Jet's LONG, the schema's INTEGER
    }
    if (upper == QLatin1String("SINGLE"))
        return {-FLT_MAX, FLT_MAX};
    if (upper == QLatin1String("CURRENCY") || upper == QLatin1String("MONEY"))
        return {-922337203685477.0, 922337203685477.0};
    return {};
}

// ok stays false and value stays invalid, so a caller can test either one.
TypedInput refused(const QString& message)
{
    TypedInput r;
    r.message = message;
    return r;
}

TypedInput accepted(const QVariant& value)
{
    TypedInput r;
    r.ok = true;
    r.value = value;
    return r;
}

// The shapes a typed number may have, before the shared parser reads it.
bool wellFormedNumber(const QString& t)
{
    // Built once and shared by every call. "1,234.5" fits no alternative, since after a comma only
    // digits may follow, so it is refused before parsing. A sign may only lead the text, and "1e5"
    // is refused for its letter.
    static const QRegularExpression shape(QStringLiteral(
        "^[+-]?(?:"
        "\\d+(?:[.,]\\d*)?"             // 1234   1234,5   1234.5   1234,
        "|[.,]\\d+"                     // ,5   .5
        "|\\d{1,3}(?:\\.\\d{3})+(?:,\\d*)?" // 1.234   1.234.567   1.234,5
        ")$"));
    return shape.match(t).hasMatch();
}

QString shown(double v)
{
    return numbers::formatGeneral(v);
}

TypedInput checkRange(double v, const QString& upper, Kind kind, const QString& field)
{
    // This is tested first because NaN compares false with both bounds and would pass the range
    // test.
    if (std::isnan(v) || std::isinf(v))
        return refused(QStringLiteral("%1: geçerli bir sayı değil.").arg(field));
    const Range range = rangeOf(upper, kind);
    if (v < range.low || v > range.high)
        return refused(QStringLiteral("%1: %2 izin verilen aralığın dışında (%3 ile %4 arası).")
                           .arg(field, shown(v), shown(range.low), shown(range.high)));
    // An integer kind must also be whole: 12.0 is stored as 12 and 12.7 is refused. Any whole
    // value within the BIGINT bound of 2^53 converts to qlonglong without loss.
    if (kind == Kind::Integer) {
        if (v != std::trunc(v))
            return refused(QStringLiteral("%1: tam sayı olmalı (%2).").arg(field, shown(v)));
        return accepted(static_cast<qlonglong>(v));
    }
    return accepted(v);
}

} // namespace

TypedInput checkNumber(double value, const QString& declType, const QString& field)
{
    const QString upper = declType.trimmed().toUpper();
    Kind kind = kindOf(upper);
    // Text, date and yes/no types are checked as floats here, so a number bound for a text column
    // still has to be finite and is kept as a double.
    if (kind != Kind::Integer)
        kind = Kind::Float;
    return checkRange(value, upper, kind, field);
}

TypedInput parseTyped(const QString& text, const QString& declType, const QString& field)
{
    const QString upper = declType.trimmed().toUpper();
    const Kind kind = kindOf(upper);
    // Text columns get the text untrimmed, and an empty text stays an empty text rather than NULL.
    if (kind == Kind::Text)
        return accepted(text);
    const QString t = text.trimmed();
    // Spaces alone count as empty, so they give NULL.
    if (t.isEmpty())
        return accepted(QVariant());
    switch (kind) {
    case Kind::Bool: {
        // Lowered with Turkish casing, so "EVET" becomes "evet" and "HAYIR" becomes "hayır". Both
        // "1" and "-1" mean yes.
        const QString l = turkish::toLower(t);
        if (l == QLatin1String("1") || l == QLatin1String("-1") || l == QLatin1String("evet") || l == QLatin1String("e") ||
            l == QLatin1String("true") || l == QStringLiteral("doğru"))
            return accepted(true);
        if (l == QLatin1String("0") || l == QStringLiteral("hayır") || l == QLatin1String("h") ||
            l == QLatin1String("false") || l == QLatin1String("yanlış"))
            return accepted(false);
        return refused(QStringLiteral("%1: \"%2\" evet ya da hayır olmalı.").arg(field, t));
    }
    case Kind::Date: {
        const QDate d = dates::parse(t);
        if (!d.isValid())
            return refused(QStringLiteral("%1: \"%2\" geçerli bir tarih değil (gg/aa/yyyy).").arg(field, t));
        return accepted(d);
    }
    default:
        break;
    }
    bool ok = false;
    // When the shape is wrong the parser is never called, ok stays false, and the message quotes
    // the text.
    const double v = wellFormedNumber(t) ? numbers::parse(t, &ok) : 0.0;
    if (!ok)
        return refused(QStringLiteral("%1: \"%2\" bir sayı değil.").arg(field, t));
    // Tested here so that the message quotes the typed text: "12,7" is refused for an integer
    // column before any range test.
    if (kind == Kind::Integer && v != std::trunc(v))
        return refused(QStringLiteral("%1: \"%2\" tam sayı olmalı.").arg(field, t));
    return checkRange(v, upper, kind, field);
}

} // namespace orv::db
