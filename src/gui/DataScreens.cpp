/*
 * Registers the data-entry screens by name and opens their record view dialogs over the data
 * module's datasets. openRecordView finds the layout by caption and resolves its dataset. It then
 * either runs a modal dialog to the end or shows and returns a modeless one. The person dialog's
 * modeless instance is kept in g_personDialog, so only one is open at a time.
 */
#include "gui/DataScreens.h"
#include "gui/ScreenClose.h"

#include "db/DbError.h"
#include "db/UnitDM.h"
#include "gui/RecordViewDialog.h"

#include <QPointer>

namespace orv::gui {

namespace {

// One person dialog at a time: a second F5 brings the open one forward.
QPointer<RecordViewDialog> g_personDialog;

void openPersonDialog(ScreenEnv& env, bool refreshPickList)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.warning(QStringLiteral("Açık bir proje yok."));
        return;
    }
    // g_personDialog is a QPointer, so it turns null when the dialog closes and deletes itself.
    if (g_personDialog) {
        g_personDialog->raise();
        g_personDialog->activateWindow();
        return;
    }
    RecordViewDialog* dlg = openRecordView(env, QStringLiteral("Kişi Bilgileri Girişi"));
    // A null result means no layout, no active dataset, or a modal dialog that has already
    // finished; nothing is tracked then.
    if (!dlg)
        return;
    g_personDialog = dlg;
    if (refreshPickList) {
        db::TFrmDm* dm = env.ctx.dm;
        // Only the KisiGirRv entry asks for this. The pick list is reloaded once the dialog
        // finishes, whether it was accepted or rejected.
        QObject::connect(dlg, &QDialog::finished, dm, [dm] { dm->refreshKisiSec(); });
    }
}

const ScreenRegistrar regKisiGirRv(QStringLiteral("KisiGirRv"), [](ScreenEnv& env) { openPersonDialog(env, true); });
const ScreenRegistrar regKisi(QStringLiteral("Kisi"), [](ScreenEnv& env) { openPersonDialog(env, false); });
const ScreenRegistrar regPayGir(QStringLiteral("PayGir"),
                                [](ScreenEnv& env) { openRecordView(env, QStringLiteral("Pay Aranı Girişi")); });
const ScreenRegistrar regKaydet(QStringLiteral("Kaydet"), [](ScreenEnv& env) { saveAll(env); });
const ScreenRegistrar regIptal(QStringLiteral("Iptal"), [](ScreenEnv& env) { cancelAll(env); });

} // namespace

RecordViewDialog* openRecordView(ScreenEnv& env, const QString& caption, db::Dataset* dataset)
{
    const RecordViewSpec* layout = recordViewSpec(caption);
    if (!layout)
        return nullptr;
    if (!dataset) {
        // Without a connected module or a named dataset, this returns with no message;
        // openPersonDialog warns before it gets here.
        if (!env.ctx.dm || !env.ctx.dm->isConnected() || layout->dataset.isEmpty())
            return nullptr;
        dataset = env.ctx.dm->dataset(layout->dataset);
    }
    if (!dataset || !dataset->isActive()) {
        env.ctx.messenger.warning(QStringLiteral("Açık bir proje yok."));
        return nullptr;
    }
    auto* dlg = new RecordViewDialog(dataset, *layout, env.mainWindow);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    if (layout->modal) {
        dlg->exec();
        // exec() blocks until the dialog closes, and WA_DeleteOnClose deletes it then, so there is
        // no dialog left to return.
        return nullptr;
    }
    dlg->show();
    return dlg;
}

void saveAll(ScreenEnv& env)
{
    if (!env.ctx.dm)
        return;
    // A value typed into a grid cell counts even while the cell is still open.
    commitOpenEditors();
    // Only DbError is caught and shown; any other exception goes on to the caller.
    try {
        env.ctx.dm->saveAll();
    } catch (const db::DbError& e) {
        env.ctx.messenger.error(e.message());
    }
}

void cancelAll(ScreenEnv& env)
{
    if (env.ctx.dm)
        env.ctx.dm->cancelAll();
}

} // namespace orv::gui
