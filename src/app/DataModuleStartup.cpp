// The data module's step of the start-up sequence: created right after the main window, it lives
// for the whole run and opens the current project (the default one at start) when the file exists.
// Without a project file the program runs with no project until one is created or opened.
#include "app/DataModuleStartup.h"

#include "app/ProjectSession.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv::app {

void createDataModule(StartupEnv& env)
{
    QObject* owner = env.mainWindow ? env.mainWindow : QCoreApplication::instance();
    auto* dm = new db::TFrmDm(owner);
    env.ctx.dm = dm;
    db::rules::attachRecordRules(*dm, env.ctx);
    if (env.ctx.state.projectPath.isEmpty())
        env.ctx.state.projectPath = defaultProjectPath();
    const QString path = env.ctx.state.projectPath;
    if (!QFileInfo::exists(path))
        return;
    // The default project is prepared like any opened one; a failure is reported and the program
    // runs without a project until one is created or opened.
    if (prepareDataModule(*dm, path, env.ctx) && env.mainWindow)
        env.mainWindow->setProperty("windowTitle", captionFor(path));
}

} // namespace orv::app
