// The "Dosya" entries of the project files: the screens only pick the names; app/ProjectFiles.h
// does the work and app/ProjectSession.h opens the result in the data module.
#include "app/ProjectFiles.h"
#include "app/forms/Screens.h"
#include "app/ProjectSession.h"
#include "common/ProgramFolder.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace orv::app {
namespace {

const QString kProjectFilter = QStringLiteral("Tesis Veritabanı (*.tkdb)");
// Opening and restoring also accept the older .mdb files, while new projects and restored copies
// are always written as .tkdb.
const QString kOpenFilter = QStringLiteral("Tesis Veritabanı (*.tkdb);;Eski Tesis Veritabanı (*.mdb)");

// A failed start-up step can leave ctx.dm null, so each action that hands its work to the data
// module checks it first and reports an error.
bool haveDataModule(app::ScreenEnv& env)
{
    if (env.ctx.dm)
        return true;
    env.ctx.messenger.error(QStringLiteral("Veri modülü oluşturulamadığı için proje açılamıyor."));
    return false;
}

void showCaption(app::ScreenEnv& env, const ProjectResult& r)
{
    // The title changes only on success; a failed operation leaves the previous caption in place.
    if (r.ok && env.mainWindow)
        env.mainWindow->setWindowTitle(r.caption);
}

void newProject(app::ScreenEnv& env)
{
    if (!haveDataModule(env))
        return;
    // DontConfirmOverwrite means Qt asks nothing about a name already taken, so what happens to an
    // existing file is left to createProject.
    const QString name = QFileDialog::getSaveFileName(env.mainWindow, QStringLiteral("Yeni Proje"), programFolder(),
                                                      kProjectFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    showCaption(env, createProject(name, env.ctx.messenger, dataModuleHooks(*env.ctx.dm, env.ctx)));
}

void openProjectFile(app::ScreenEnv& env)
{
    if (!haveDataModule(env))
        return;
    const QString name =
        QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Proje Aç"), programFolder(), kOpenFilter);
    if (name.isEmpty())
        return;
    showCaption(env, openProject(name, env.ctx.messenger, dataModuleHooks(*env.ctx.dm, env.ctx)));
}

void backup(app::ScreenEnv& env)
{
    // A backup needs a known project path and a connected data module; backupProject gets today's
    // date along with the program folder.
    if (env.ctx.state.projectPath.isEmpty() || !env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Yedeklenecek açık bir proje yok."));
        return;
    }
    backupProject(env.ctx.state.projectPath, programFolder(), QDate::currentDate(), env.ctx.messenger);
}

void restore(app::ScreenEnv& env)
{
    if (!haveDataModule(env))
        return;
    const QString backupRoot = programPath(QStringLiteral("Yedek"));
    // The backup folder is created if missing, so the open dialog can start in it even on a first
    // run.
    QDir().mkpath(backupRoot);
    const QString from = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Yedekten Al"), backupRoot, kOpenFilter);
    if (from.isEmpty())
        return;
    // The restored copy is written under a second name chosen here, and restoreProject receives
    // the same data-module hooks as opening and creating do.
    const QString to = QFileDialog::getSaveFileName(env.mainWindow, QStringLiteral("Farklı Kaydet"), programFolder(),
                                                    kProjectFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (to.isEmpty())
        return;
    showCaption(env, restoreProject(from, to, env.ctx.messenger, dataModuleHooks(*env.ctx.dm, env.ctx)));
}

} // namespace

void registerProjectFileScreens(app::ScreenRegistry& registry)
{
    // Keys are action names of the main window, which calls the matching handler with its
    // ScreenEnv.
    registry.add(QStringLiteral("YeniProje1Click"), newProject);
    registry.add(QStringLiteral("ProjeA2Click"), openProjectFile);
    registry.add(QStringLiteral("Yedekle1Click"), backup);
    registry.add(QStringLiteral("YedektenAl2Click"), restore);
}

} // namespace orv::app
