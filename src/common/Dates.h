#pragma once
// Dates as the program shows, types and prints them: dd/MM/yyyy whatever the machine's locale.
// Stored dates are ISO text (YYYY-MM-DD, with time where one exists); the legacy empty date
// 1899-12-30 reads as empty.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace orv::dates {

// "5/3/2004", "05/03/2004", "5.3.2004", "5-3-04" → 5 March 2004. Two-digit years are taken from
// 1950 on (50 → 1950, 49 → 2049). Returns an invalid QDate for anything else.
QDate parse(const QString& text);
// dd/MM/yyyy; empty for an invalid date.
QString format(const QDate& date);
// ISO text for storage; NULL (invalid QVariant) for an invalid date.
QVariant toStored(const QDate& date);
// Reads a stored value (ISO text with or without time, or a QDate); 1899-12-30 and junk give an
// invalid QDate.
QDate fromStored(const QVariant& value);
// The legacy engine's empty date.
inline QDate legacyEmptyDate() { return QDate(1899, 12, 30); }

} // namespace orv::dates
