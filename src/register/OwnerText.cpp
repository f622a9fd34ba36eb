/*
 * Builds an owner line's text from five column values: NULL becomes empty, every part is trimmed,
 * and then the share and the missing parts choose the rule.
 */
#include "register/OwnerText.h"

namespace orv::reg {
namespace {

QString part(const QVariant& v)
{
    // Treating NULL as empty lets a NULL share fall into the not-"TAM" branch.
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool missing(const QString& namePart)
{
    return namePart.isEmpty() || namePart == QLatin1String(".");
}

} // namespace

QString composeOwnerText(const QVariant& ad, const QVariant& soyad, const QVariant& babaad, const QVariant& yakinlik,
                         const QVariant& pay)
{
    const QString a = part(ad);
    const QString s = part(soyad);
    const QString b = part(babaad);
    const QString y = part(yakinlik);
    const QString p = part(pay);
    // The space is always present, so an empty surname leaves "AD " in rules 1, 2 and 4.
    const QString name = a + QLatin1Char(' ') + s;
    // The comparison is exact after trimming: " TAM" counts as TAM, but "Tam" does not.
    if (p != QLatin1String("TAM")) {
        if (missing(b))
            return name + QStringLiteral(" : ") + p;                                           // rule 2
        return name + QStringLiteral(" : ") + b + QLatin1Char(' ') + y + QLatin1Char(' ') + p; // rule 1
    }
    // The surname is checked before the father's name, so with share TAM and surname ".", only AD
    // is returned even when a father's name exists.
    if (missing(s))
        return a; // rule 5
    if (missing(b))
        return name;                                                // rule 4
    return name + QStringLiteral(" : ") + b + QLatin1Char(' ') + y; // rule 3
}

} // namespace orv::reg
