/*
 * Links the minutes screens to the main window and their grids. Buttons and keys look up
 * main-window actions by object name when they fire, and screen openers take their environment
 * from the window. Grids get row keys, parcel stepping, and column widths kept in the settings
 * file. Widgets and filters made here are owned by their Qt parents.
 */
#include "minutes/forms/MainActions.h"

#include "common/IniFile.h"
#include "db/Dataset.h"
#include "app/forms/DataScreens.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/ScreenKeys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QMdiArea>
#include <QPointer>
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
    // The button follows the action's enabled state only if the action existed when the button was
    // made; otherwise it stays disabled.
    QAction* a = mainWindow ? mainWindow->findChild<QAction*>(action) : nullptr;
    b->setEnabled(a && a->isEnabled());
    if (a)
        QObject::connect(a, &QAction::enabledChanged, b, &QToolButton::setEnabled);
    // The click goes through runMainAction rather than straight to trigger, so the action is
    // looked up and its enabled state checked again at click time.
    QObject::connect(b, &QToolButton::clicked, b, [mainWindow, action] { runMainAction(mainWindow, action); });
    return b;
}

app::ScreenEnv screenEnv(AppContext& ctx, QWidget* mainWindow)
{
    // A ScreenHost window supplies its own environment; any other window gets one built here from
    // the context and the window, with mdiArea taken from its QMdiArea child when it has one.
    if (auto* host = dynamic_cast<app::ScreenHost*>(mainWindow))
        return host->screenEnv();
    app::ScreenEnv env{ctx, mainWindow, nullptr};
    if (mainWindow)
        env.mdiArea = mainWindow->findChild<QMdiArea*>();
    return env;
}

void openCodeDialog(AppContext& ctx, QWidget* mainWindow, const QString& caption, db::Dataset* dataset)
{
    app::ScreenEnv env = screenEnv(ctx, mainWindow);
    app::openRecordView(env, caption, dataset);
}

namespace {

// Parented to the grid, so it is destroyed with it; the dataset is read from the grid's model on
// every key press rather than kept.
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
        // Only a bare Insert adds a row, and the key is consumed even when the append is refused,
        // so the view never acts on it.
        if (m_insert && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            if (ds->checkBrowseMode() && ds->append()) {
                // A new row is keyed from its first column.
                QTableView* view = m_grid->view();
                view->setCurrentIndex(m_grid->model()->index(ds->currentRow(), 0));
                view->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        // Ctrl+Delete is likewise consumed whether or not a row goes; with no current row no
        // question is asked.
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

QToolButton* dotsButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* withDots(QWidget* field, QToolButton* button)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field, 1);
    h->addWidget(button);
    return w;
}

QString blockParcelText(db::Dataset* parsel)
{
    if (!parsel || !parsel->isActive() || parsel->isEmpty())
        return QStringLiteral("- / -");
    // ADA 12 and PARSEL 5 give "12 / 5".
    return parsel->value(QStringLiteral("ADA")).toString() + QStringLiteral(" / ") +
           parsel->value(QStringLiteral("PARSEL")).toString();
}

QWidget* menuBlock(QWidget* strip, db::Dataset* parsel, QLabel** aktif, QWidget* bar, double scale)
{
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(bar);
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only a holder of the buttons (which take no focus): Tab and the first focus of a screen go
    // to its fields.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Caps the scroll area at the strip's own height plus 18 pixels, so the menu does not grow
    // taller when the bar has room.
    scroll->setMaximumHeight(strip->sizeHint().height() + 18);
    v->addWidget(scroll);

    auto* active = new QHBoxLayout;
    active->addWidget(new QLabel(QStringLiteral("Aktif Ada/Parsel"), bar));
    *aktif = new QLabel(bar);
    QFont f = (*aktif)->font();
    f.setBold(true);
    // A 9-point font with scale 1.5 becomes 13.5 points; the label's text is left for the caller
    // to set.
    f.setPointSizeF(f.pointSizeF() * scale);
    (*aktif)->setFont(f);
    active->addWidget(*aktif);
    auto* nav = new gui::DbNavigator(parsel, bar);
    nav->setVisibleButtons({gui::DbNavigator::First, gui::DbNavigator::Prior, gui::DbNavigator::Next,
                            gui::DbNavigator::Last});
    active->addWidget(nav);
    active->addStretch(1);
    v->addLayout(active);
    return bar;
}

void addParcelStepKeys(QWidget* screen, db::Dataset* parsel)
{
    // The guarded pointer makes both keys do nothing once the dataset is destroyed, even if the
    // screen lives on.
    const QPointer<db::Dataset> p(parsel);
    auto step = [p](bool forward) {
        if (!p || !p->isActive() || !p->checkBrowseMode())
            return;
        if (forward)
            p->next();
        else
            p->prior();
    };
    gui::addScreenKey(screen, QKeySequence(Qt::CTRL | Qt::Key_PageDown), [step] { step(true); });
    gui::addScreenKey(screen, QKeySequence(Qt::CTRL | Qt::Key_PageUp), [step] { step(false); });
}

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
        // Screen "Tutanak", grid "GrdMalik" and widths 80 and 120 give the entry
        // Tutanak.GrdMalik=80,120.
        const QString key = screen + QLatin1Char('.') + g->objectName();
        const QString text = widths.join(QLatin1Char(','));
        if (ini.value(kGridSection, key) != text) {
            ini.setValue(kGridSection, key, text);
            changed = true;
        }
    }
    // The file is written only when some grid's widths differ from what it already holds.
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
        // Extra stored widths beyond the column count are ignored, columns with none keep their
        // size, and an entry that is not a positive integer, such as 0 or "abc", leaves its column
        // alone.
        for (int c = 0; c < widths.size() && c < h->count(); ++c) {
            bool ok = false;
            const int w = widths[c].toInt(&ok);
            if (ok && w > 0)
                h->resizeSection(c, w);
        }
    }
}

} // namespace orv::minutes
