/*
 * Registers the checks area's menu actions by name. Five actions open list screens or a dialog,
 * and only when a project is open. Two actions write a check file through a Writer function and
 * open it in the desktop viewer. The last one builds the "ADAIZLE" report from the report registry
 * into a preview child window.
 */
#include "checks/forms/Screens.h"

#include "checks/ConsistencyChecks.h"
#include "checks/forms/ProjectScreens.h"
#include "checks/forms/UnitAdalist.h"
#include "checks/forms/UnitCiftParsel.h"
#include "checks/forms/UnitIstatistik.h"
#include "checks/forms/UnitSorgulama.h"
#include "checks/forms/UnitTEksik.h"
#include "gui/ReportPreview.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QVBoxLayout>

namespace orv::checks {

namespace {

using Writer = ReportFile (*)(db::Connection&, AppState&, const QString&, Messenger&, Progress&);

// Writes a check file beside the project and hands it to the desktop's text viewer.
void writeAndOpen(app::ScreenEnv& env, Writer write)
{
    if (!forms::projectOpen(env))
        return;
    // The wait cursor covers the whole file write, which runs on the GUI thread.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ReportFile file = write(env.ctx.dm->Conn(), env.ctx.state, {}, env.ctx.messenger, env.ctx.progress);
    QGuiApplication::restoreOverrideCursor();
    // Under the offscreen platform there is no desktop to open the file in, so the file is only
    // written.
    if (file.ok && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.path));
}

// "Ada İzleme Cetveli": the sheet read afresh, in a preview window of its own.
void previewAdaIzleme(app::ScreenEnv& env)
{
    if (!forms::projectOpen(env))
        return;
    // Without a report registry, or without an "ADAIZLE" entry, nothing opens and no message is
    // shown.
    const reports::ReportRegistry::Entry* entry = env.reports ? env.reports->find(QStringLiteral("ADAIZLE")) : nullptr;
    if (!entry)
        return;
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("FrmAdaIzleme"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Ada İzleme Cetveli"));
    auto* preview = new gui::ReportPreview(window);
    preview->setMessenger(&env.ctx.messenger);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview);
    window->resize(900, 700);
    // The window is shown before the report is built, so a failure is reported while the empty
    // preview is already open.
    app::showMdiChild(env, window);
    try {
        reports::ReportEnv renv{env.ctx.dm->Conn(), &env.ctx, {}};
        std::unique_ptr<reports::Report> report = entry->build(renv);
        preview->generate(*report);
    } catch (const std::exception& e) {
        env.ctx.messenger.error(QString::fromUtf8(e.what()));
    }
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("CiftParsel"), forms::childScreen<forms::TFrmCiftParsel>());
    registry.add(QStringLiteral("TEksik"), forms::childScreen<forms::TFrmTEksik>());
    registry.add(QStringLiteral("Adaliste"), forms::childScreen<forms::TFrmAdalist>());
    registry.add(QStringLiteral("Sorgu"), forms::childScreen<forms::TFrmSorgulama>());
    registry.add(QStringLiteral("Istatistik"), [](app::ScreenEnv& env) {
        if (!forms::projectOpen(env))
            return;
        // The statistics dialog is parented to the main window and shown modeless, not as a child
        // window; it deletes itself on close.
        auto* dialog = new forms::TFrmIstatistik(env.ctx, env.mainWindow);
        dialog->show();
    });
    registry.add(QStringLiteral("AdaKontrol"), [](app::ScreenEnv& env) { writeAndOpen(env, writeGapList); });
    registry.add(QStringLiteral("Kontrol"), [](app::ScreenEnv& env) { writeAndOpen(env, writeCheckList); });
    registry.add(QStringLiteral("AdaIzleme"), previewAdaIzleme);
}

} // namespace orv::checks
