#pragma once
// Numbers as the program shows and prints them: the Turkish way, decimal comma ("1,25") and dot
// grouping ("1.234,50") where a format asks for grouping, whatever the machine's locale.
// Rounding to the shown decimals is half to even on the decimal value (common/Rounding.h):
// 2.675 → "2,68", 0.125 → "0,12".

#include <QString>
#include <QVariant>

namespace orv::numbers {

// Formats with a display pattern in the old engine's notation:
//   "0"  a digit that is always shown, "#" a digit shown only when significant,
//   "."  the decimal mark (printed as a comma), ","  grouping by thousands (printed as a dot),
//   "E+" is not supported; any other character, and text in quotes, is copied as it is.
// Up to three sections "positive;negative;zero" as in "#,##0.00;-#,##0.00;''".
// An empty pattern gives the general number format (formatGeneral).
// Examples: ("#.00", 1.5) → "1,50"; ("#.00", 0.5) → ",50"; ("0.00", 0.5) → "0,50";
//           ("#,##0.00", 1234.5) → "1.234,50"; ("#", 0) → "".
QString format(double value, const QString& pattern);

// Shortest text that reads back as the same value, with a decimal comma and no grouping:
// 1.25 → "1,25", 3 → "3", -0.5 → "-0,5". Large and tiny values keep plain digits up to 15
// significant ones.
QString formatGeneral(double value);

// Fixed number of decimals, optional dot grouping: (1234.5, 2, true) → "1.234,50".
QString formatFixed(double value, int decimals, bool grouping = false);

// Reads a typed number: a comma or a dot is the decimal mark; when both occur, the last one is the
// decimal mark and the other one grouping ("1.234,5" and "1,234.5" both give 1234.5). Surrounding
// blanks are allowed. *ok reports success; returns 0 on failure.
double parse(const QString& text, bool* ok = nullptr);

} // namespace orv::numbers
