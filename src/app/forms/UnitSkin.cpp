#include "app/forms/UnitSkin.h"

#include "app/Skins.h"
#include "gui/ScreenRegistry.h"

#include <QApplication>
#include <QFileDialog>

namespace orv::app {

void applySkinStyleSheet(const QString& styleSheet)
{
    qApp->setStyleSheet(styleSheet);
}

QString applyConfiguredSkin()
{
    const QString name = configuredSkinName();
    const auto text = readSkin(name);
    applySkinStyleSheet(text.value_or(QString()));
    return text ? name : QString();
}

namespace {

void onSkinSec(gui::ScreenEnv& env)
{
    const QString path =
        QFileDialog::getOpenFileName(env.mainWindow, skinDialogTitle(), skinFolder(), skinDialogFilter());
    if (path.isEmpty())
        return;
    const SkinChoice choice = chooseSkin(path);
    if (!choice.ok) {
        env.ctx.messenger.error(choice.error);
        return;
    }
    applySkinStyleSheet(choice.styleSheet);
}

const gui::ScreenRegistrar skinSec(QStringLiteral("SkinSec"), onSkinSec);

} // namespace
} // namespace orv::app
