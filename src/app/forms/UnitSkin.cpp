#include "app/forms/UnitSkin.h"

#include "app/forms/Screens.h"
#include "app/Skins.h"
#include "app/ScreenRegistry.h"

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

void onSkinSec(app::ScreenEnv& env)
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

} // namespace

void registerSkinScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("SkinSec"), onSkinSec);
}

} // namespace orv::app
