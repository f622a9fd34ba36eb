#pragma once
// Turkish text rules: case mapping with the dotted and dotless i (i ↔ İ, ı ↔ I), comparison without
// case, and the alphabetical order a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z
// (q, w and x sit where other Latin alphabets put them). The SQL collation TR uses collateUtf8().

#include <QString>
#include <QStringView>

namespace orv::turkish {

QString toUpper(QStringView text);
QString toLower(QStringView text);

// Code-point order of the Turkish lower-case forms; 0 when equal without regard to case.
int compareIgnoreCase(QStringView a, QStringView b);
inline bool equalsIgnoreCase(QStringView a, QStringView b) { return compareIgnoreCase(a, b) == 0; }

// Alphabetical order without regard to case: <0, 0, >0. Blanks, digits and punctuation come before
// letters; â, î, û sort with a, i, u; letters of other scripts come after z.
int collate(QStringView a, QStringView b);

// The same order on UTF-8 text, without converting it: the SQL collation TR runs on this. Malformed
// bytes are read as SQLite reads them when it turns UTF-8 into UTF-16, so the order is the one
// collate() gives on SQLite's UTF-16 of the same bytes.
int collateUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes);

// Sort weight of one character under collate(); equal weights compare equal.
int collationWeight(QChar c);

} // namespace orv::turkish
