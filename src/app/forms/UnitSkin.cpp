#include "app/forms/UnitSkin.h"

#include "app/forms/Screens.h"
#include "app/Skins.h"
#include "app/ScreenRegistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>
#include <memory>

namespace orv::app {

void applySkinStyleSheet(const QString& styleSheet)
{
    if (qApp->styleSheet() == styleSheet)
        return;
    // Re-polishing every widget of the open screens takes a moment on a large work area; the
    // windows are painted in the new skin right after it, not when the event loop gets round to
    // them, so no screen stays half painted (or blank where the skin dialog was).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->setStyleSheet(styleSheet);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    QApplication::restoreOverrideCursor();
}

QString applyConfiguredSkin()
{
    const QString name = configuredSkinName();
    const auto text = readSkin(name);
    applySkinStyleSheet(text.value_or(QString()));
    return text ? name : QString();
}

QFileDialog* createSkinDialog(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, skinDialogTitle(), skinFolder());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(skinDialogFilter().split(QStringLiteral(";;")));
    return dialog;
}

namespace {

void onSkinSec(app::ScreenEnv& env)
{
    std::unique_ptr<QFileDialog> dialog(createSkinDialog(env.mainWindow));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString path = dialog->selectedFiles().constFirst();
    dialog.reset(); // gone before the new skin is put on every widget
    const SkinChoice choice = chooseSkin(path);
    if (!choice.ok) {
        env.ctx.messenger.error(choice.error);
        return;
    }
    applySkinStyleSheet(choice.styleSheet);
}

} // namespace

void registerSkinScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("SkinSec"), onSkinSec);
}

} // namespace orv::app
