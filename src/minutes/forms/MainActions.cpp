#include "minutes/forms/MainActions.h"

#include "common/IniFile.h"
#include "gui/DataScreens.h"
#include "gui/DatasetGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QMdiArea>
#include <QToolButton>

namespace orv::minutes {

bool runMainAction(QWidget* mainWindow, const QString& name)
{
    if (!mainWindow)
        return false;
    QAction* a = mainWindow->findChild<QAction*>(name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

QToolButton* actionButton(QWidget* mainWindow, const QString& action, const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(action);
    b->setFocusPolicy(Qt::NoFocus);
    QAction* a = mainWindow ? mainWindow->findChild<QAction*>(action) : nullptr;
    b->setEnabled(a && a->isEnabled());
    if (a)
        QObject::connect(a, &QAction::enabledChanged, b, &QToolButton::setEnabled);
    QObject::connect(b, &QToolButton::clicked, b, [mainWindow, action] { runMainAction(mainWindow, action); });
    return b;
}

gui::ScreenEnv screenEnv(AppContext& ctx, QWidget* mainWindow)
{
    gui::ScreenEnv env{ctx, mainWindow, nullptr};
    if (mainWindow)
        env.mdiArea = mainWindow->findChild<QMdiArea*>();
    return env;
}

void openCodeDialog(AppContext& ctx, QWidget* mainWindow, const QString& caption, db::Dataset* dataset)
{
    gui::ScreenEnv env = screenEnv(ctx, mainWindow);
    gui::openRecordView(env, caption, dataset);
}

namespace {

class RowKeys : public QObject {
public:
    RowKeys(gui::DatasetGrid* grid, Messenger& messenger, bool insert)
        : QObject(grid), m_grid(grid), m_messenger(messenger), m_insert(insert)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        db::Dataset* ds = m_grid->model()->dataset();
        if (!ds || !ds->isActive()) // an open cell editor gets its keys itself
            return false;
        if (m_insert && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            if (ds->checkBrowseMode())
                ds->append();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            if (ds->currentRow() >= 0 && m_messenger.ask(QStringLiteral("Kayıt silinsin mi?")))
                ds->remove();
            return true;
        }
        return false;
    }

private:
    gui::DatasetGrid* m_grid;
    Messenger& m_messenger;
    bool m_insert;
};

const QString kGridSection = QStringLiteral("GRIDLER");

} // namespace

void installRowKeys(gui::DatasetGrid* grid, Messenger& messenger, bool insert)
{
    grid->view()->installEventFilter(new RowKeys(grid, messenger, insert));
}

void saveGridWidths(const QString& screen, const QList<gui::DatasetGrid*>& grids)
{
    IniFile ini(settingsFilePath());
    bool changed = false;
    for (gui::DatasetGrid* g : grids) {
        if (g->objectName().isEmpty())
            continue;
        QStringList widths;
        const QHeaderView* h = g->view()->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            widths << QString::number(h->sectionSize(c));
        const QString key = screen + QLatin1Char('.') + g->objectName();
        const QString text = widths.join(QLatin1Char(','));
        if (ini.value(kGridSection, key) != text) {
            ini.setValue(kGridSection, key, text);
            changed = true;
        }
    }
    if (changed)
        ini.save();
}

void restoreGridWidths(const QString& screen, const QList<gui::DatasetGrid*>& grids)
{
    const IniFile ini(settingsFilePath());
    for (gui::DatasetGrid* g : grids) {
        if (g->objectName().isEmpty())
            continue;
        const QStringList widths =
            ini.value(kGridSection, screen + QLatin1Char('.') + g->objectName()).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QHeaderView* h = g->view()->horizontalHeader();
        for (int c = 0; c < widths.size() && c < h->count(); ++c) {
            bool ok = false;
            const int w = widths[c].toInt(&ok);
            if (ok && w > 0)
                h->resizeSection(c, w);
        }
    }
}

} // namespace orv::minutes
