/*
 * Turns a raw database value into a GridCell according to the column's type, falling back to a
 * text cell when the value cannot be read as that type. It also renders dates and numbers as text
 * for the writers. GridCell::of is the single entry point, numberText builds on appendNumberText,
 * and PlainUtf8Text::accepts tells whether stored bytes may skip the conversion.
 */
#include "grid/GridCell.h"

#include "common/Dates.h"
#include "db/ValueKind.h"

#include <QLocale>
#include <QTimeZone>
#include <optional>
#include <charconv>
#include <cmath>

namespace orv::grid {
namespace {

// Whole numbers, with a boolean counted as 0 or 1.
bool isIntegerValue(const QVariant& value)
{
    return db::numberKind(value) == db::NumberKind::Integer || value.metaType().id() == QMetaType::Bool;
}

// Numbers typed or stored as text: a comma or a dot as the decimal mark.
std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "1,5" becomes "1.5" and reads as 1.5. "1.234,5" becomes "1.234.5", which fails, so the
    // caller keeps the value as text.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString valueAsText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dates::format(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight is shown as the date alone.
        if (dt.time() == QTime(0, 0))
            return dates::format(dt.date());
        return dates::format(dt.date()) + dt.toString(QStringLiteral(" HH:mm"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // A double in a text column gets the same digits a number column would give it.
        GridCell c;
        c.kind = GridCell::Kind::Float;
        c.number = value.toDouble();
        return c.numberText();
    }
    default:
        return value.toString();
    }
}

GridCell textCell(const QVariant& value)
{
    GridCell c;
    c.text = valueAsText(value);
    // "\r\n" is replaced before lone "\r"; otherwise each pair would become two line breaks. For
    // example, "a\r\nb\rc" gives "a\nb\nc".
    if (c.text.contains(QLatin1Char('\r'))) {
        c.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        c.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    c.kind = c.text.isEmpty() ? GridCell::Kind::Empty : GridCell::Kind::Text;
    return c;
}

} // namespace

GridCell GridCell::of(const QVariant& value, ColumnType type)
{
    GridCell c;
    if (value.isNull() || !value.isValid())
        return c;
    const int id = value.metaType().id();
    switch (type) {
    case ColumnType::Text:
        return textCell(value);
    case ColumnType::Integer:
    case ColumnType::Float: {
        std::optional<double> d;
        if (isIntegerValue(value)) {
            // A boolean is always an Integer cell of 0 or 1, even in a Float column, while another
            // whole number in a Float column becomes a double.
            if (type == ColumnType::Integer || id == QMetaType::Bool) {
                c.kind = Kind::Integer;
                c.integer = value.toLongLong();
                return c;
            }
            d = static_cast<double>(value.toLongLong());
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            d = value.toDouble();
            if (!std::isfinite(*d))
                return c;
        } else if (id == QMetaType::QString) {
            if (value.toString().trimmed().isEmpty())
                return c;
            d = parseNumber(value.toString());
        }
        // Unreadable strings, and values of other kinds such as a date in a number column, become
        // text cells.
        if (!d)
            return textCell(value);
        // The 9.0e15 bound stays below 2^53, where every whole double is exact and fits in qint64.
        // In an Integer column, "12,0" gives the integer 12 and "12,5" gives a Float cell of 12.5.
        if (type == ColumnType::Integer && std::trunc(*d) == *d && std::fabs(*d) < 9.0e15) {
            c.kind = Kind::Integer;
            c.integer = static_cast<qint64>(*d);
        } else {
            c.kind = Kind::Float;
            c.number = *d;
        }
        return c;
    }
    case ColumnType::Date: {
        QDateTime dt;
        if (id == QMetaType::QDate)
            dt = value.toDate().startOfDay(Qt::UTC);
        else if (id == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (id == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return c;
            // An ISO date in the first ten characters is tried first. The legacy empty date gives
            // an empty cell, and a failed read falls back to dates::parse.
            QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (d == dates::legacyEmptyDate())
                return c;
            if (!d.isValid())
                d = dates::parse(s);
            if (d.isValid()) {
                dt = d.startOfDay(Qt::UTC);
                // A time of day is kept only when the first 19 characters read as an ISO date-time
                // on the same day; otherwise the cell stays at 00:00 UTC.
                const QDateTime withTime = QDateTime::fromString(s.left(19), Qt::ISODate);
                if (withTime.isValid() && withTime.date() == d)
                    dt = QDateTime(d, withTime.time(), Qt::UTC);
            }
        }
        // The legacy engine's empty date shows empty.
        if (!dt.isValid() || !dt.date().isValid() || dt.date() == dates::legacyEmptyDate())
            return dt.isValid() ? c : textCell(value);
        // Reached only with a valid date other than the legacy empty one. A value that gave no
        // date-time became text above, and a valid one with the legacy date became empty.
        c.kind = Kind::Date;
        c.dateTime = dt;
        return c;
    }
    case ColumnType::Boolean: {
        if (id == QMetaType::QString) {
            // The text is trimmed and lower-cased, so " TRUE " and "Evet" both match. Any other
            // non-empty text stays a text cell.
            const QString s = value.toString().trimmed().toLower();
            if (s.isEmpty())
                return c;
            if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("evet")) {
                c.kind = Kind::Boolean;
                c.integer = 1;
            } else if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("hayır")) {
                c.kind = Kind::Boolean;
                c.integer = 0;
            } else {
                return textCell(value);
            }
            return c;
        }
        c.kind = Kind::Boolean;
        c.integer = value.toBool() ? 1 : 0;
        return c;
    }
    }
    return c;
}

QString GridCell::dateText() const
{
    if (dateTime.time() == QTime(0, 0))
        return dates::format(dateTime.date());
    return dates::format(dateTime.date()) + dateTime.toString(QStringLiteral(" HH:mm"));
}

void GridCell::appendNumberText(QByteArray& out) const
{
    char buffer[400]; // the longest fixed form of a double has 309 integer digits
    std::to_chars_result r;
    // Integers and booleans print their integer. Zero, including negative zero, prints as the
    // integer 0, so it never shows as "-0".
    if (kind == Kind::Integer || kind == Kind::Boolean)
        r = std::to_chars(buffer, buffer + sizeof buffer, integer);
    else if (number == 0)
        r = std::to_chars(buffer, buffer + sizeof buffer, 0);
    else
        // Fixed notation without a precision is the shortest text that reads back as the same number.
        r = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    out.append(buffer, r.ptr - buffer);
}

bool PlainUtf8Text::accepts(QByteArrayView bytes) const
{
    bool ascii = true;
    for (const char ch : bytes) {
        const auto u = static_cast<uchar>(ch);
        if (m_stops[u])
            return false;
        ascii = ascii && u < 0x80;
    }
    // Pure ASCII is accepted without the UTF-8 check.
    return ascii || (!bytes.startsWith("\xEF\xBB\xBF") && bytes.isValidUtf8());
}

QString GridCell::numberText() const
{
    QByteArray digits;
    appendNumberText(digits);
    return QString::fromLatin1(digits);
}

} // namespace orv::grid
