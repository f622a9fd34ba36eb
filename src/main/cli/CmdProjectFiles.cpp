// Project file commands without a screen: backup and restore, with the screens' messages and
// questions.
#include "Cli.h"

#include "app/ProjectFiles.h"
#include "common/ProgramFolder.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QDate>
#include <QFileInfo>

namespace orv::cli {
namespace {

// Opening a project from the command line: the file must be a project database.
app::ProjectFileHooks cliHooks(Messenger& messenger)
{
    app::ProjectFileHooks hooks;
    hooks.openProject = [&messenger](const QString& path) {
        try {
            db::Connection c(path);
            return true;
        } catch (const db::DbError& e) {
            messenger.error(e.message());
            return false;
        }
    };
    return hooks;
}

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
    const auto r = app::restoreProject(backup, target, ctx.messenger, cliHooks(ctx.messenger));
    return r.ok ? Success : Failure;
}

const CommandRegistrar backupCmd({QStringLiteral("backup"), QStringLiteral("backup PROJE"),
                                  QStringLiteral("Projeyi program klasöründeki Yedek/YDK_<yılaygün>/ klasörüne yedekler."),
                                  runBackup});
const CommandRegistrar restoreCmd({QStringLiteral("restore"), QStringLiteral("restore YEDEK YENİ"),
                                   QStringLiteral("Yedek dosyasını yeni adla kopyalar ve açar."), runRestore});

} // namespace
} // namespace orv::cli
