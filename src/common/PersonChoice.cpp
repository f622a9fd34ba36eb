/*
 * Builds the suggestion text from the simplified name, then "Baba:" and "TC:" parts, each added
 * only when its input is not blank, all joined by a spaced middle dot.
 */
#include "common/PersonChoice.h"

#include <QStringList>

namespace orv {

QString personChoiceText(const QString& name, const QString& father, const QString& tcNumber)
{
    QStringList parts{name.simplified()};
    if (!father.trimmed().isEmpty())
        parts << QStringLiteral("Baba: %1").arg(father.simplified());
    if (!tcNumber.trimmed().isEmpty())
        parts << QStringLiteral("TC: %1").arg(tcNumber.trimmed());
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace orv
