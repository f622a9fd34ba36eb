/*
 * Runs the register imports from the menu. A command checks that a project is open, asks for the
 * source file, and runs runRegisterImport with the session state, messenger and progress. When the
 * import succeeds, it refreshes every active dataset.
 */
#include "import/forms/RegisterImportCommands.h"

#include "db/DataModule.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace orv::importer::forms {

QString chooseRegisterSource(QWidget* parent, RegisterSource kind, const QString& startFolder)
{
    QFileDialog dialog(parent, registerImportDialogTitle(kind), startFolder, registerImportFileFilter());
    dialog.setObjectName(QStringLiteral("OpenPrj"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected, which is the same result as a
    // cancel.
    return dialog.selectedFiles().value(0);
}

RegisterImportResult runRegisterImportCommand(app::ScreenEnv& env, RegisterSource kind, const QString& file)
{
    // Expects a data module to be present. runFromDialog checks for an open project before calling
    // this.
    db::TFrmDm& dm = *env.ctx.dm;
    const RegisterImportResult result =
        runRegisterImport(kind, dm.Conn(), file, env.ctx.state, env.ctx.messenger, env.ctx.progress);
    if (result.ok) {
        // The data layer sees the new register rows; the program itself is not restarted.
        for (db::Dataset* ds : dm.datasets())
            if (ds->isActive())
                ds->refresh();
    }
    return result;
}

namespace {

void runFromDialog(app::ScreenEnv& env, RegisterSource kind)
{
    // The ArcGIS flag goes on the shared state that runRegisterImport receives. It is set before
    // the project check, so it is set even when the command stops early.
    if (kind == RegisterSource::Arcgis)
        env.ctx.state.arcgisImport = true;
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    // The dialog opens in the project's folder, or in the home folder when no project path is
    // known.
    const QString start = env.ctx.state.projectPath.isEmpty() ? QDir::homePath()
                                                              : QFileInfo(env.ctx.state.projectPath).absolutePath();
    const QString file = chooseRegisterSource(env.mainWindow, kind, start);
    if (file.isEmpty())
        return;
    runRegisterImportCommand(env, kind, file);
}

} // namespace

void registerRegisterImportCommands(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("CagdasOku"), [](app::ScreenEnv& env) { runFromDialog(env, RegisterSource::Cagdas); });
    registry.add(QStringLiteral("ArcOku"), [](app::ScreenEnv& env) { runFromDialog(env, RegisterSource::Arcgis); });
    registry.add(QStringLiteral("KelvanOku"), [](app::ScreenEnv& env) { runFromDialog(env, RegisterSource::Kelvan); });
}

} // namespace orv::importer::forms
