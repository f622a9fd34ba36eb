// The data module's step of the start-up sequence: created right after the main window, it lives
// for the whole run and opens the current project (the default one at start) when the file exists.
// Without a project file the program runs with no project until one is created or opened.
#include "app/ProjectSession.h"
#include "app/Startup.h"
#include "db/DbError.h"
#include "db/UnitDM.h"
#include "db/rules/RecordRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace orv::gui {
namespace {

const app::StartupRegistrar regFrmDm(QStringLiteral("FrmDm"), [](app::StartupEnv& env) {
    QObject* owner = env.mainWindow ? env.mainWindow : QCoreApplication::instance();
    auto* dm = new db::TFrmDm(owner);
    env.ctx.dm = dm;
    db::rules::attachRecordRules(*dm, env.ctx);
    if (env.ctx.state.projectPath.isEmpty())
        env.ctx.state.projectPath = app::defaultProjectPath();
    const QString path = env.ctx.state.projectPath;
    if (!QFileInfo::exists(path))
        return;
    // The default project is prepared like any opened one; a failure is reported and the program
    // runs without a project until one is created or opened.
    if (app::prepareDataModule(*dm, path, env.ctx) && env.mainWindow)
        if (auto* w = qobject_cast<QWidget*>(env.mainWindow))
            w->setWindowTitle(app::captionFor(path));
});

} // namespace
} // namespace orv::gui
