#pragma once
// Typed text becomes a column's value here, and only here: the grids, the data-aware edits, the
// bulk screens and the command line all pass what the user typed through parseTyped(), so "12a5"
// or "1.234,5" mean the same thing (or are refused the same way) wherever they were typed.
//
// Numbers: a decimal comma or a decimal dot ("1234,5", "1234.5"); dot grouping by thousands goes
// with a decimal comma or none ("1.234,5", "1.234.567"); a single dot is the decimal mark ("1.234"
// is 1,234). Nothing else: no letters, no exponent, no comma grouping, no NaN or infinity. An
// integer column takes whole numbers only ("12,0" is 12, "12,7" is refused), and every number must
// lie within its column's range (a Jet LONG holds 32 bits, a BYTE 0…255, a DOUBLE any finite value).
// Dates: dd/MM/yyyy as dates::parse reads them. Yes/no: "Evet"/"Hayır", "E"/"H", 1/0/-1, true/false.
// An empty text is NULL for every type but text. A refusal carries a Turkish message that names the
// field; the caller shows it and stores nothing.

#include <QString>
#include <QVariant>

namespace orv::db {

struct TypedInput {
    bool ok = false;
    QVariant value;  // the value to store (NULL for an empty text); invalid when refused
    QString message; // why it was refused, naming the field
};

// `declType` is the column's declared type ("INTEGER", "DOUBLE", "DATETIME", "LOGICAL",
// "VARCHAR(50)" …); an empty or unknown one takes the text as it is. `field` names the field in the
// message (a screen's label or the column's name).
TypedInput parseTyped(const QString& text, const QString& declType, const QString& field);

// The same checks for a number that arrives as a number (a computed value, a spin box): finite
// and within the column's range.
TypedInput checkNumber(double value, const QString& declType, const QString& field);

} // namespace orv::db
