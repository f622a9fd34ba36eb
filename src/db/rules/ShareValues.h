#pragma once
// Share codes (KOD_PAY): the text a user types and prints ("TAM", "1/2", "3/16") and the value every
// share sum and undocumented amount multiplies with. The value of a fraction is kept to ten
// decimals, rounded half to even, so 1/3 + 1/3 + 1/3 sums to 1 within the share-total tolerance.

#include <QString>
#include <QStringList>

namespace orv::db {
class Connection;
}

namespace orv::db::rules {

struct ShareValue {
    enum class Kind { NoFraction, Value, Invalid };
    Kind kind = Kind::NoFraction;
    double value = 0.0;
};

// "1/3" → 0.3333333333; "TAM" (no "/") → NoFraction (the stored value stays); "1/x", "1/0", "/2",
// "1/2/3" → Invalid. Both parts may be typed with a decimal comma or dot.
ShareValue shareValue(const QString& text);

// The refusal shown when a new or changed share text does not read as a fraction.
QString invalidShareMessage(const QString& text);

struct ShareWalkResult {
    int updated = 0;        // rows whose stored value changed
    QStringList badTexts;   // texts that do not read as a fraction, in table order, once each
};

// Recomputes the value of every fraction row of KOD_PAY in one transaction. A row whose text does
// not read is skipped and keeps its value; opening a project never stops at it.
ShareWalkResult recomputeShareValues(Connection& connection);

} // namespace orv::db::rules
