/*
 * Holds the Teskad and E-TAK menu commands. Each asks for a source database, checks that a project
 * is open, and runs the core import on the project connection. On success it prepares the data
 * module again from the connection's path. After a successful Teskad import, the "KutukBos" screen
 * also opens when it is registered.
 */
#include "import/forms/SourceImportActions.h"

#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "db/DataModule.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace orv::importer::forms {

namespace {

const QString kSourceFilter = QStringLiteral("Tesis Veritabanı (*.mdb);;Tüm Dosyalar (*)");

// The folder holding the open project, or the home folder when no project path is set.
QString startFolder(const app::ScreenEnv& env)
{
    return env.ctx.state.projectPath.isEmpty() ? QDir::homePath() : QFileInfo(env.ctx.state.projectPath).absolutePath();
}

void teskadFromDialog(app::ScreenEnv& env, TeskadMember member)
{
    const QString file = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Netcad Verisini Kütüğe Aktar"),
                                                      startFolder(env), kSourceFilter);
    if (file.isEmpty())
        return;
    // The print screen is looked up by name and opens only after a successful import. When nothing
    // is registered under "KutukBos", the command simply ends.
    if (runTeskadImport(env, member, file).ok)
        if (const app::ScreenOpener* print = env.screen(QStringLiteral("KutukBos")))
            (*print)(env);
}

void etakFromDialog(app::ScreenEnv& env, EtakLayout layout)
{
    const QString file = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Etak Verisini Kütüğe Aktar"),
                                                      startFolder(env), kSourceFilter);
    if (!file.isEmpty())
        runEtakImport(env, layout, file);
}

} // namespace

bool projectOpen(app::ScreenEnv& env)
{
    if (env.ctx.dm && env.ctx.dm->isConnected())
        return true;
    env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
    return false;
}

EtakResult runEtakImport(app::ScreenEnv& env, EtakLayout layout, const QString& sourcePath)
{
    // Without an open project, a default EtakResult is returned after the error message: ok is
    // false and every count is 0.
    if (!projectOpen(env))
        return {};
    const EtakResult r = importEtakFile(env.ctx.dm->Conn(), sourcePath, layout, env.ctx.messenger, env.ctx.progress);
    // The data module is rebuilt on the same project path only after a successful import. A failed
    // or refused import leaves it as it was.
    if (r.ok)
        app::prepareDataModule(*env.ctx.dm, env.ctx.dm->Conn().path(), env.ctx);
    return r;
}

TeskadResult runTeskadImport(app::ScreenEnv& env, TeskadMember member, const QString& sourcePath)
{
    if (!projectOpen(env))
        return {};
    const TeskadResult r = importTeskadFile(env.ctx.dm->Conn(), sourcePath, member, env.ctx.messenger, env.ctx.progress);
    if (r.ok)
        app::prepareDataModule(*env.ctx.dm, env.ctx.dm->Conn().path(), env.ctx);
    return r;
}

void registerSourceImportScreens(app::ScreenRegistry& registry)
{
    // Each member is captured by value, so every registered command keeps its own member after the
    // loop ends.
    for (TeskadMember member : {TeskadMember::WithPages, TeskadMember::WithoutPages, TeskadMember::PagesOnly})
        registry.add(teskadAction(member), [member](app::ScreenEnv& env) { teskadFromDialog(env, member); });
    registry.add(QStringLiteral("EtakAktar1Click"), [](app::ScreenEnv& env) { etakFromDialog(env, EtakLayout::Old); });
    registry.add(QStringLiteral("Etak21Click"), [](app::ScreenEnv& env) { etakFromDialog(env, EtakLayout::New); });
}

} // namespace orv::importer::forms
