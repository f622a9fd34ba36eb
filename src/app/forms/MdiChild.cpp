#include "app/forms/MdiChild.h"

#include "common/IniFile.h"
#include "gui/ScreenClose.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <algorithm>
#include <optional>

namespace orv::app {
namespace {

// Where and how large each screen was left, kept in the settings file like the grids' column widths
// (section "PENCERELER", key the screen's name, value "x,y,width,height" in the MDI area).
const QString kWindowSection = QStringLiteral("PENCERELER");

QString windowKey(const QWidget* screen)
{
    const QString name = screen->objectName().isEmpty() ? screen->windowTitle() : screen->objectName();
    return name.simplified();
}

std::optional<QRect> savedGeometry(const QString& key)
{
    if (key.isEmpty())
        return std::nullopt;
    const QStringList parts = IniFile(settingsFilePath()).value(kWindowSection, key).split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

// Writes the window's place when it closes (a maximised window keeps the place it had before).
class GeometryKeeper : public QObject {
public:
    GeometryKeeper(QMdiSubWindow* sub, QString key) : QObject(sub), m_sub(sub), m_key(std::move(key))
    {
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_sub && event->type() == QEvent::Close && !m_sub->isMaximized() && !m_sub->isMinimized() &&
            !m_key.isEmpty()) {
            const QRect g = m_sub->geometry();
            const QString text = QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
            IniFile ini(settingsFilePath());
            if (ini.value(kWindowSection, m_key) != text) {
                ini.setValue(kWindowSection, m_key, text);
                ini.save();
            }
        }
        return false;
    }

private:
    QMdiSubWindow* m_sub;
    QString m_key;
};

// Keeps a window inside the area: no larger than it, and moved back in when it would reach past it.
QRect fitted(QRect r, const QSize& area)
{
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, area.width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, area.height() - r.height())));
    return r;
}

// Asks before a screen with pending edits closes (its MDI sub-window closes it first, so one
// watch on the screen serves both ways of showing it).
class CloseGuard : public QObject {
public:
    CloseGuard(AppContext& ctx, QWidget* screen) : QObject(screen), m_ctx(ctx), m_screen(screen) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_screen && event->type() == QEvent::Close && !gui::confirmScreenClose(m_ctx, m_screen)) {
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

// A child opens where and as large as the user left it (settings file, section "PENCERELER"), else
// at its own size or, for a screen without one, large enough for its grids; never larger than the
// area (a laptop's 1280×800 screen included), and moved back inside it.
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
    const QSize frame = sub->size() - screen->size();
    const QSize area = env.mdiArea->viewport()->size();
    const QString key = windowKey(screen);
    QRect r(sub->pos(), sized ? wanted + frame : sub->size());
    if (!sized) {
        // A screen without a size of its own opens large enough to show its grids: its size hint,
        // and at least three quarters of the area.
        const QSize hint = sub->sizeHint();
        r.setSize(QSize(std::max(hint.width(), area.width() * 3 / 4), std::max(hint.height(), area.height() * 3 / 4)));
    }
    if (const auto saved = savedGeometry(key))
        r = *saved;
    // A main window not shown yet (a test's) has no area to fit into.
    if (env.mdiArea->isVisible() && !area.isEmpty())
        r = fitted(r, area);
    sub->setGeometry(r);
    new GeometryKeeper(sub, key);
    env.mdiArea->setActiveSubWindow(sub);
    return sub;
}

void closeScreen(QWidget* screen)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

} // namespace orv::app
