/*
 * Converts dates between the dd/MM/yyyy text users type and see and the ISO text kept in storage;
 * every read turns the legacy empty date into no date.
 */
#include "common/Dates.h"

#include <QRegularExpression>

namespace orv::dates {

QDate parse(const QString& text)
{
    // Day, month and year may be split by '/', '.' or '-' in any mix, with spaces around them, so
    // "5 / 3.04" matches.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})\s*[/.\-]\s*(\d{1,2})\s*[/.\-]\s*(\d{2}|\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // Only a two-digit year is shifted: 04 gives 2004 and 50 gives 1950, while a four-digit "0004"
    // stays year 4.
    if (m.captured(3).size() == 2)
        year += year >= 50 ? 1900 : 2000;
    return QDate(year, month, day); // invalid when the day or month is out of range
}

QString format(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QVariant toStored(const QDate& date)
{
    if (!date.isValid())
        return QVariant();
    return date.toString(Qt::ISODate);
}

QDate fromStored(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QDate();
    QDate d;
    if (value.typeId() == QMetaType::QDate)
        d = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        d = value.toDateTime().date();
    else {
        const QString s = value.toString().trimmed();
        // Only the first ten characters are read, so "2004-03-05T10:00:00" gives 5 March 2004.
        d = QDate::fromString(s.left(10), Qt::ISODate);
    }
    // This check follows all three branches, so a stored QDate or QDateTime of 1899-12-30 is also
    // empty.
    if (d == legacyEmptyDate())
        return QDate();
    return d;
}

} // namespace orv::dates
