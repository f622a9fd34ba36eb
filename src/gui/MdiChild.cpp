#include "gui/MdiChild.h"

#include "gui/ScreenClose.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace orv::gui {

namespace {

// Asks before a screen with pending edits closes (its MDI sub-window closes it first, so one
// watch on the screen serves both ways of showing it).
class CloseGuard : public QObject {
public:
    CloseGuard(AppContext& ctx, QWidget* screen) : QObject(screen), m_ctx(ctx), m_screen(screen) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_screen && event->type() == QEvent::Close && !confirmScreenClose(m_ctx, m_screen)) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    AppContext& m_ctx;
    QWidget* m_screen;
};

} // namespace

void watchScreenClose(AppContext& ctx, QWidget* screen)
{
    screen->installEventFilter(new CloseGuard(ctx, screen));
}

QMdiSubWindow* showMdiChild(ScreenEnv& env, QWidget* screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    watchScreenClose(env.ctx, screen);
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
