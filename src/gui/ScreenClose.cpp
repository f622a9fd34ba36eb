/*
 * Prepares a screen for closing. Open cell editors are committed into their models first, so a
 * typed value turns into a pending dataset edit before anyone checks for one. The datasets the
 * screen's fields, navigators and grids show are then collected, and the user is asked about any
 * that are editing. closeScreen closes the enclosing MDI sub-window, or the screen itself when it
 * has none.
 */
#include "gui/ScreenClose.h"

#include "common/AppContext.h"
#include "common/Choice.h"
#include "common/Messenger.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DatasetTableModel.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaObject>

namespace orv::gui {

namespace {

QList<QWidget*> roots(QWidget* root)
{
    // A null root means every top-level widget of the application.
    return root ? QList<QWidget*>{root} : QApplication::topLevelWidgets();
}

db::Dataset* datasetOf(QAbstractItemModel* model)
{
    // Unwraps any chain of proxy models down to the source. Only a DatasetTableModel at the bottom
    // yields a dataset.
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    auto* m = qobject_cast<DatasetTableModel*>(model);
    return m ? m->dataset() : nullptr;
}

} // namespace

void commitOpenEditors(QWidget* root)
{
    for (QWidget* top : roots(root)) {
        QList<QAbstractItemView*> views = top->findChildren<QAbstractItemView*>();
        // findChildren does not include the widget itself, so a root that is itself a view is
        // added in front.
        if (auto* self = qobject_cast<QAbstractItemView*>(top))
            views.prepend(self);
        for (QAbstractItemView* view : views) {
            // The view keeps the editor it opened as the widget of the current index (no grid of
            // the program sets widgets of its own on cells).
            const QModelIndex current = view->currentIndex();
            QWidget* editor = current.isValid() ? view->indexWidget(current) : nullptr;
            if (!editor)
                continue;
            // Called by name through the meta-object, because commitData and closeEditor are
            // protected slots of QAbstractItemView. DirectConnection runs them now, before the
            // caller looks at dataset state.
            QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
}

QList<db::Dataset*> screenDatasets(QWidget* screen)
{
    QList<db::Dataset*> out;
    auto add = [&out](db::Dataset* d) {
        // Null datasets are ignored, and duplicates are kept once in first-seen order.
        if (d && !out.contains(d))
            out.append(d);
    };
    if (!screen)
        return out;
    for (DbFieldLink* link : screen->findChildren<DbFieldLink*>())
        add(link->dataset());
    for (DbNavigator* nav : screen->findChildren<DbNavigator*>())
        add(nav->dataset());
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>())
        add(datasetOf(view->model()));
    return out;
}

bool confirmScreenClose(AppContext& ctx, QWidget* screen)
{
    // Committing comes before the connection check and the editing scan, because committing can
    // itself start an edit.
    commitOpenEditors(screen);
    // Without a data module or connection, the screen may close without asking.
    if (!ctx.dm || !ctx.dm->isConnected())
        return true;
    QList<db::Dataset*> pending;
    for (db::Dataset* d : screenDatasets(screen))
        if (d->isEditing())
            pending.append(d);
    if (pending.isEmpty())
        return true;
    // Yes returns saveAll's result, and a DbError is shown and keeps the window open. No cancels
    // only the datasets still editing. Cancel falls through to false.
    switch (choose(ctx.messenger, pendingEditsQuestion())) {
    case Choice::Yes:
        try {
            // A refused post was explained by its rule; the window stays so nothing is lost.
            return ctx.dm->saveAll();
        } catch (const db::DbError& e) {
            ctx.messenger.error(e.message());
            return false;
        }
    case Choice::No:
        for (db::Dataset* d : pending)
            if (d->isEditing())
                d->cancel();
        return true;
    case Choice::Cancel:
        break;
    }
    return false;
}

void closeScreen(QWidget* screen)
{
    if (!screen)
        return;
    // Walks up the parents to the nearest QMdiSubWindow and closes that instead.
    for (QWidget* w = screen->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->close();
            return;
        }
    screen->close();
}

} // namespace orv::gui
