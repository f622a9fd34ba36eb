#include "gui/ScreenKeys.h"

#include "db/Dataset.h"
#include "gui/DatasetGrid.h"
#include "gui/DbWidgets.h"

#include "common/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolBar>

namespace orv::gui {
namespace {

template <class W>
db::Dataset* linkedDataset(QWidget* w)
{
    if (auto* field = qobject_cast<W*>(w))
        return field->link().dataset();
    return nullptr;
}

class EscapeCancel : public QObject {
public:
    EscapeCancel(QWidget* screen, std::function<void()> otherwise)
        : QObject(screen), m_screen(screen), m_otherwise(std::move(otherwise))
    {
    }

protected:
    // Child widgets leave Esc alone (an open cell editor or suggestion list takes it first), so it
    // reaches the screen as an unhandled key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_screen || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        db::Dataset* ds = datasetAtFocus(m_screen);
        if (ds && ds->isEditing()) {
            ds->cancel();
            return true;
        }
        if (m_otherwise) {
            m_otherwise();
            return true;
        }
        return false;
    }

private:
    QWidget* m_screen;
    std::function<void()> m_otherwise;
};

} // namespace

QShortcut* addScreenKey(QWidget* screen, const QKeySequence& key, std::function<void()> run)
{
    auto* s = new QShortcut(key, screen);
    // A window key: inside an MDI sub-window it works while the focus is anywhere in that
    // sub-window (its frame too), which a widget-with-children key does not.
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, screen, std::move(run));
    return s;
}

void installEscapeCancel(QWidget* screen, std::function<void()> whenNothingPending)
{
    screen->installEventFilter(new EscapeCancel(screen, std::move(whenNothingPending)));
}

db::Dataset* datasetAtFocus(const QWidget* screen)
{
    for (QWidget* w = QApplication::focusWidget(); w && w != screen->parentWidget(); w = w->parentWidget()) {
        if (auto* grid = qobject_cast<DatasetGrid*>(w))
            return grid->model()->dataset();
        for (db::Dataset* ds : {linkedDataset<DbLineEdit>(w), linkedDataset<DbMemo>(w), linkedDataset<DbCheckBox>(w),
                                linkedDataset<DbComboBox>(w), linkedDataset<DbLookupCombo>(w),
                                linkedDataset<DbDateEdit>(w)})
            if (ds)
                return ds;
        if (w == screen)
            break;
    }
    return nullptr;
}

void assignAccessKeys(const QList<QAbstractButton*>& buttons, QString& taken)
{
    for (QAbstractButton* b : buttons) {
        // A tool bar's buttons (the navigators) show their actions' glyphs and keep them.
        if (qobject_cast<QToolBar*>(b->parentWidget()))
            continue;
        const QString text = b->text();
        if (text.isEmpty() || !accessKeyOf(text).isNull() || text.contains(QLatin1Char('&')))
            continue;
        b->setText(withAccessKey(text, taken));
    }
}

QString menuBarAccessKeys(const QWidget* mainWindow)
{
    QString keys;
    const QMenuBar* bar = mainWindow ? mainWindow->findChild<QMenuBar*>() : nullptr;
    if (!bar)
        return keys;
    for (const QAction* a : bar->actions())
        if (const QChar k = accessKeyOf(a->text()); !k.isNull())
            keys += k;
    return keys;
}

} // namespace orv::gui
