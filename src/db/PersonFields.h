#pragma once
// How a person's fields are named on screen (the constants screen's person tab and the person
// dialog share these labels), and the check of a Turkish identity number.

#include <QString>
#include <utility>
#include <vector>

namespace orv::db {

// The person fields in the order of the entry screens, each with its label ("TC_KIMLIK_NO" →
// "TC. KİMLİK NUMARASI", "NUF_KAY_YER" → "NÜF. KAYITLI OLDUĞU YER" …).
const std::vector<std::pair<QString, QString>>& personFieldLabels();
// The label of one field; the field's own name when it has none.
QString personFieldLabel(const QString& field);

// An identity number of 11 digits, the first not 0, whose 10th and 11th digits are its check
// digits: 10th = (7 × (sum of the odd places 1,3,5,7,9) − (sum of the even places 2,4,6,8)) mod 10,
// 11th = (sum of the first ten) mod 10. Blanks around it are ignored.
bool isValidTcIdentity(const QString& text);
// The warning for a filled number that fails the check; empty for an empty or valid one. Old
// records may hold such numbers, so it warns and never refuses.
QString tcIdentityWarning(const QString& text);

} // namespace orv::db
