// Commands that need no project: version.
#include "Cli.h"

namespace orv::cli {
namespace {

int runVersion(Context& ctx)
{
    ctx.expectNoMore();
    ctx.out << QStringLiteral("Orvanta %1").arg(QStringLiteral(ORVANTA_VERSION)) << Qt::endl;
    return Success;
}

const CommandRegistrar versionCmd({QStringLiteral("version"), QStringLiteral("version"),
                                   QStringLiteral("Sürüm bilgisini yazar."), runVersion});

} // namespace
} // namespace orv::cli
