/*
 * Returns the version string compiled in through the ORVANTA_VERSION macro.
 */
#include "common/Version.h"

namespace orv {

QString programVersion()
{
    return QStringLiteral(ORVANTA_VERSION);
}

} // namespace orv
