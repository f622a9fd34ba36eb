#include "gui/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace orv::gui {

QMdiSubWindow* showMdiChild(ScreenEnv& env, QWidget* screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (!env.mdiArea) {
        screen->show();
        return nullptr;
    }
    // The screen's own size (when it set one) is what it wants to show; the frame comes on top.
    const bool sized = screen->testAttribute(Qt::WA_Resized);
    const QSize wanted = screen->size();
    QMdiSubWindow* sub = env.mdiArea->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    if (sized)
        sub->resize(wanted + (sub->size() - screen->size()));
    env.mdiArea->setActiveSubWindow(sub);
    return sub;
}

} // namespace orv::gui
