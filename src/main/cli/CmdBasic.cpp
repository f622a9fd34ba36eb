// Commands that need no project: version.
#include "Cli.h"
#include "Commands.h"
#include "common/Version.h"

namespace orv::cli {
namespace {

int runVersion(Context& ctx)
{
    // Any extra word after version is a usage error with exit code 2, raised before anything is
    // printed.
    ctx.expectNoMore();
    ctx.out << QStringLiteral("Orvanta %1").arg(programVersion()) << Qt::endl;
    return Success;
}

} // namespace

void registerBasicCommands(CommandTable& table)
{
    // Not marked hidden, so it appears in --help.
    table.add(Command{QStringLiteral("version"), QStringLiteral("version"),
                      QStringLiteral("Sürüm bilgisini yazar."), runVersion});
}

} // namespace orv::cli
