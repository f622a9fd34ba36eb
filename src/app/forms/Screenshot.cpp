/*
 * Drives the screenshot mode. It checks the requested action and menu, then shows the main window
 * at a fixed 1280×800. One queued call triggers the action or pops up the menu, and a second
 * queued call grabs the window with any open menu or dialog painted over it. That second call
 * saves the PNG and ends the event loop with the exit code.
 */
#include "app/forms/Screenshot.h"

#include "app/forms/UnitMain.h"
#include "common/AccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace orv::app {
namespace {

void printError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void settle()
{
    // Five rounds of event processing let the show, layout and paint events posted by earlier
    // rounds run before a grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QMenu* findMenu(TForm1& form, const QString& name)
{
    for (QAction* a : form.menuBar()->actions())
        if (a->menu() && (withoutAccessKey(a->text()) == name || a->menu()->objectName() == name))
            return a->menu();
    return nullptr;
}

// The main window with the menu or the dialog left open (if any) painted where it stands.
QPixmap capture(TForm1& form, QMenu* menu)
{
    QPixmap shot = form.grab();
    if (menu && menu->isVisible()) {
        QPainter p(&shot);
        p.drawPixmap(form.mapFromGlobal(menu->pos()), menu->grab());
        return shot;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        modal = QApplication::activeWindow() != &form ? QApplication::activeWindow() : nullptr;
    if (modal && modal != &form && modal->isVisible()) {
        QPainter p(&shot);
        const QPixmap dlg = modal->grab();
        QPoint at = form.mapFromGlobal(modal->frameGeometry().topLeft());
        // A dialog that would reach outside the window is centred instead, and the dark grey frame
        // sets it off from the window behind.
        if (!form.rect().contains(QRect(at, dlg.size())))
            at = QPoint((shot.width() - dlg.width()) / 2, (shot.height() - dlg.height()) / 2);
        p.setPen(Qt::darkGray);
        p.drawPixmap(at, dlg);
        p.drawRect(QRect(at, dlg.size()).adjusted(0, 0, -1, -1));
    }
    return shot;
}

} // namespace

int runScreenshot(TForm1& form, const ScreenshotRequest& request)
{
    QAction* action = nullptr;
    if (!request.action.isEmpty()) {
        action = form.action(request.action);
        if (!action) {
            printError(QStringLiteral("Bilinmeyen eylem: %1").arg(request.action));
            return 2;
        }
        if (!action->isEnabled()) {
            printError(QStringLiteral("Bu eylemin ekranı henüz yok: %1").arg(request.action));
            return 1;
        }
    }

    QMenu* menu = nullptr;
    if (!request.menu.isEmpty()) {
        menu = findMenu(form, request.menu);
        if (!menu) {
            printError(QStringLiteral("Bilinmeyen menü: %1").arg(request.menu));
            return 2;
        }
    }

    // A picture the same size on every machine, whatever the (virtual) screen.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 800);
    form.show();
    settle();

    int code = 1;
    // The action may open a modal dialog whose own loop runs until the program quits, so the
    // picture is taken from a queued call that the innermost loop runs.
    QTimer::singleShot(0, &form, [&] {
        if (action)
            action->trigger();
        if (menu) {
            QAction* item = menu->menuAction();
            const QRect r = form.menuBar()->actionGeometry(item);
            form.menuBar()->setActiveAction(item);
            menu->popup(form.menuBar()->mapToGlobal(r.bottomLeft()));
        }
    });
    QTimer::singleShot(0, &form, [&] {
        settle();
        const QPixmap shot = capture(form, menu);
        QDir().mkpath(QFileInfo(request.file).absolutePath());
        if (shot.save(request.file, "PNG")) {
            code = 0;
        } else {
            printError(QStringLiteral("Resim yazılamadı: %1").arg(request.file));
        }
        QApplication::exit(code);
    });
    QApplication::exec();
    // code is set by the second queued call before exec() returns; it stays 1 when the PNG could
    // not be written.
    return code;
}

} // namespace orv::app
