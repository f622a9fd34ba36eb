#include "app/forms/DataScreens.h"
#include "gui/ScreenClose.h"

#include "db/DbError.h"
#include "db/PersonFields.h"
#include "db/DataModule.h"
#include "gui/RecordViewDialog.h"
#include "gui/TypedEntry.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <memory>

namespace orv::app {

namespace {

// "Kaydet (F2)" of the person dialog: writes the person and starts the next one at the first field,
// as F2 of the main window does; an identity number that fails its check digits is warned about
// when it is left (old records may hold such numbers, so it is never refused).
void addPersonSaving(gui::RecordViewDialog* dlg, Messenger& messenger)
{
    db::Dataset* kisi = dlg->dataset();
    auto* buttons = dlg->findChild<QDialogButtonBox*>();
    if (!kisi || !buttons)
        return;
    QPushButton* save = buttons->addButton(QStringLiteral("Kaydet (F2)"), QDialogButtonBox::ApplyRole);
    save->setObjectName(QStringLiteral("Kaydet"));
    save->setAutoDefault(false);
    const auto first = [dlg] {
        if (QWidget* w = dlg->editorFor(db::personFieldLabels().front().first))
            w->setFocus();
    };
    const auto saveAndStartNext = [dlg, kisi, first] {
        if (!dlg->finishEdit())
            return;
        try {
            if (kisi->isActive() && !kisi->isEditing())
                kisi->append();
        } catch (const db::DbError& e) {
            messengerFor(kisi, dlg).error(e.message());
        }
        first();
    };
    QObject::connect(save, &QPushButton::clicked, dlg, saveAndStartNext);
    // Whichever F2 wrote the person (this button or the main window's), the dialog goes on with the
    // next person, typed from the first field (once the save is over).
    const int hook = kisi->afterPost.add([dlg = QPointer<gui::RecordViewDialog>(dlg), kisi, first](db::Dataset&) {
        if (!dlg)
            return;
        QMetaObject::invokeMethod(
            dlg.data(),
            [dlg, kisi, first] {
                try {
                    if (kisi->isActive() && !kisi->isEditing())
                        kisi->append();
                } catch (const db::DbError& e) {
                    messengerFor(kisi, dlg).error(e.message());
                    return;
                }
                first();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(dlg, &QObject::destroyed, kisi, [kisi, hook] { kisi->afterPost.remove(hook); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), dlg);
    QObject::connect(f2, &QShortcut::activated, dlg, saveAndStartNext);
    if (auto* tc = qobject_cast<QLineEdit*>(dlg->editorFor(QStringLiteral("TC_KIMLIK_NO")))) {
        auto warned = std::make_shared<QString>();
        QObject::connect(tc, &QLineEdit::editingFinished, dlg, [tc, warned, &messenger] {
            const QString text = tc->text().trimmed();
            const QString warning = db::tcIdentityWarning(text);
            if (warning.isEmpty() || *warned == text)
                return;
            *warned = text;
            messenger.warning(warning);
        });
    }
}

// One person dialog at a time: a second F5 brings the open one forward.
QPointer<gui::RecordViewDialog> g_personDialog;

void openPersonDialog(ScreenEnv& env, bool refreshPickList)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.warning(QStringLiteral("Açık bir proje yok."));
        return;
    }
    if (g_personDialog) {
        g_personDialog->raise();
        g_personDialog->activateWindow();
        return;
    }
    gui::RecordViewDialog* dlg = openRecordView(env, QStringLiteral("Kişi Bilgileri Girişi"));
    if (!dlg)
        return;
    g_personDialog = dlg;
    addPersonSaving(dlg, env.ctx.messenger);
    if (refreshPickList) {
        db::TFrmDm* dm = env.ctx.dm;
        QObject::connect(dlg, &QDialog::finished, dm, [dm] { dm->refreshKisiSec(); });
    }
}

} // namespace

gui::RecordViewDialog* openRecordView(ScreenEnv& env, const QString& caption, db::Dataset* dataset)
{
    const gui::RecordViewSpec* layout = gui::recordViewSpec(caption);
    if (!layout)
        return nullptr;
    if (!dataset) {
        if (!env.ctx.dm || !env.ctx.dm->isConnected() || layout->dataset.isEmpty())
            return nullptr;
        dataset = env.ctx.dm->dataset(layout->dataset);
    }
    if (!dataset || !dataset->isActive()) {
        env.ctx.messenger.warning(QStringLiteral("Açık bir proje yok."));
        return nullptr;
    }
    auto* dlg = new gui::RecordViewDialog(dataset, *layout, env.mainWindow);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    if (layout->modal) {
        dlg->exec();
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
    gui::commitOpenEditors();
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

void registerDataScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("KisiGirRv"), [](ScreenEnv& env) { openPersonDialog(env, true); });
    registry.add(QStringLiteral("Kisi"), [](ScreenEnv& env) { openPersonDialog(env, false); });
    registry.add(QStringLiteral("PayGir"), [](ScreenEnv& env) { openRecordView(env, QStringLiteral("Pay Aranı Girişi")); });
    registry.add(QStringLiteral("Kaydet"), [](ScreenEnv& env) { saveAll(env); });
    registry.add(QStringLiteral("Iptal"), [](ScreenEnv& env) { cancelAll(env); });
}

} // namespace orv::app
