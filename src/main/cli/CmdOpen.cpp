// open: opens a project as "Proje Aç" does (a legacy .mdb is first read into a .tkdb beside it,
// the file is compacted, then prepared with every dataset of the data module) and prints every
// message of the preparation.
#include "Cli.h"
#include "Commands.h"

#include "app/ProjectFiles.h"
#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"

namespace orv::cli {
namespace {

int runOpen(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();

    db::TFrmDm dm;
    AppContext app{ctx.state, ctx.messenger, ctx.progress, &dm};
    db::rules::attachRecordRules(dm, app);
    const auto result = app::openProject(path, ctx.messenger, app::dataModuleHooks(dm, app));
    return result.ok ? Success : Failure;
}

} // namespace

void registerOpenCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("open"), QStringLiteral("open PROJE"),
                      QStringLiteral("Projeyi açar: eski .mdb dosyasını aktarır, sıkıştırır, yapısını günceller "
                                     "ve bütün veri kümelerini açar; her iletiyi yazar."),
                      runOpen});
}

} // namespace orv::cli
