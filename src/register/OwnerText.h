#pragma once
// The printed owner text of a register line (MALIK_B.MALIK, copied to MALIK_K): name, surname,
// father's name, the kinship word of the owner's sex and the share, by five rules in this order,
// each later one overriding an earlier one where both apply:
//   1. share not "TAM", father's name not ".":  AD SOYAD : BABAAD YAKINLIK PAY
//   2. share not "TAM", father's name "." or empty:  AD SOYAD : PAY
//   3. share "TAM":  AD SOYAD : BABAAD YAKINLIK
//   4. share "TAM", father's name "." or empty:  AD SOYAD
//   5. share "TAM", surname "." or empty:  AD
// Every part is trimmed; an empty (or NULL) part contributes nothing while its separators stay. A
// "." in a name column marks a part that does not exist (legal persons such as the treasury). A
// NULL share counts as an empty share, so not "TAM".

#include <QString>
#include <QVariant>

namespace orv::reg {

QString composeOwnerText(const QVariant& ad, const QVariant& soyad, const QVariant& babaad, const QVariant& yakinlik,
                         const QVariant& pay);

} // namespace orv::reg
