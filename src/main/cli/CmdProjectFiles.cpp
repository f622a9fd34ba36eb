// Project file commands without a screen: backup and restore, with the screens' messages and
// questions.
#include "Cli.h"
#include "Commands.h"

#include "app/ProjectFiles.h"
#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "common/ProgramFolder.h"

#include <QDate>
#include <QFileInfo>

namespace orv::cli {
namespace {

// Opening a restored project from the command line: prepared in a data module like "Proje Aç".
struct CliSession {
    db::TFrmDm dm;
    AppContext app;
    explicit CliSession(Context& ctx) : app{ctx.state, ctx.messenger, ctx.progress, &dm}
    {
        db::rules::attachRecordRules(dm, app);
    }
};

int runBackup(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    return app::backupProject(QFileInfo(path).absoluteFilePath(), programFolder(), QDate::currentDate(), ctx.messenger)
               ? Success
               : Failure;
}

int runRestore(Context& ctx)
{
    const QString backup = ctx.takePositional(QStringLiteral("YEDEK"));
    const QString target = ctx.takePositional(QStringLiteral("YENİ"));
    ctx.expectNoMore();
    CliSession session(ctx);
    const auto r = app::restoreProject(backup, target, ctx.messenger, app::dataModuleHooks(session.dm, session.app));
    return r.ok ? Success : Failure;
}

} // namespace

void registerProjectFileCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("backup"), QStringLiteral("backup PROJE"),
                      QStringLiteral("Projeyi program klasöründeki Yedek/YDK_<yılaygün>/ klasörüne yedekler."),
                      runBackup});
    table.add(Command{QStringLiteral("restore"), QStringLiteral("restore YEDEK YENİ"),
                      QStringLiteral("Yedek dosyasını yeni adla kopyalar ve açar."), runRestore});
}

} // namespace orv::cli
