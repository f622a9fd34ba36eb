/*
 * Implements a toolbar of ten actions that drive a Dataset. Each button index maps to a glyph, to
 * a hint text used as tooltip, status tip and object name, and to a call in run. updateButtons
 * works out the enabled states from the dataset's active, editing and read-only state and its
 * current row. It runs on the dataset's stateChanged, currentChanged, reset and rowRemoved signals
 * and after every button press. setDataset replaces those four connections whenever the dataset
 * changes.
 */
#include "gui/DbNavigator.h"

#include "gui/TypedEntry.h"

#include "db/DbError.h"

#include <QAction>

namespace orv::gui {

using db::Dataset;
using db::DatasetState;

QString DbNavigator::hint(Button b)
{
    switch (b) {
    case First: return QStringLiteral("İlk Kayıt");
    case Prior: return QStringLiteral("Önceki Kayıt");
    case Next: return QStringLiteral("Sonraki Kayıt");
    case Last: return QStringLiteral("Son Kayıt");
    case Insert: return QStringLiteral("Ekle");
    case Delete: return QStringLiteral("Sil");
    case Edit: return QStringLiteral("Değiştir");
    case Post: return QStringLiteral("Kaydet");
    case Cancel: return QStringLiteral("İptal");
    case Refresh: return QStringLiteral("Güncelle");
    // ButtonCount and any value outside the enum give empty text.
    default: return {};
    }
}

DbNavigator::DbNavigator(Dataset* dataset, QWidget* parent) : QToolBar(parent)
{
    // The glyph table is indexed by Button, so its order must match the enum.
    static const char* const glyphs[ButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "✎", "✔", "✘", "↻"};
    for (int b = 0; b < ButtonCount; ++b) {
        QAction* a = addAction(QString::fromUtf8(glyphs[b]));
        a->setToolTip(hint(static_cast<Button>(b)));
        a->setStatusTip(hint(static_cast<Button>(b)));
        // The object name is the hint text, so an action can be looked up by its hint.
        a->setObjectName(hint(static_cast<Button>(b)));
        // b is captured by value, so each action calls run with its own button.
        connect(a, &QAction::triggered, this, [this, b] { run(static_cast<Button>(b)); });
        m_actions[b] = a;
    }
    setDataset(dataset);
}

void DbNavigator::setDataset(Dataset* dataset)
{
    // The old connections are dropped first so an earlier dataset stops updating this bar;
    // disconnecting a connection never made just returns false.
    for (auto& c : m_conns)
        disconnect(c);
    m_ds = dataset;
    if (m_ds) {
        m_conns[0] = connect(m_ds, &Dataset::stateChanged, this, &DbNavigator::updateButtons);
        m_conns[1] = connect(m_ds, &Dataset::currentChanged, this, &DbNavigator::updateButtons);
        m_conns[2] = connect(m_ds, &Dataset::reset, this, &DbNavigator::updateButtons);
        m_conns[3] = connect(m_ds, &Dataset::rowRemoved, this, &DbNavigator::updateButtons);
    }
    updateButtons();
}

void DbNavigator::setVisibleButtons(const std::vector<Button>& buttons)
{
    // Buttons not listed are hidden; an empty list hides them all.
    for (int b = 0; b < ButtonCount; ++b)
        m_actions[b]->setVisible(std::find(buttons.begin(), buttons.end(), static_cast<Button>(b)) != buttons.end());
}

void DbNavigator::updateButtons()
{
    const bool active = m_ds && m_ds->isActive();
    const bool editing = active && m_ds->isEditing();
    const bool browse = active && !editing;
    const bool canWrite = active && !m_ds->isReadOnly();
    const int row = active ? m_ds->currentRow() : -1;
    const int count = active ? m_ds->recordCount() : 0;
    // First and Prior need a row before the current one, Next and Last a row after it: with 5
    // records, row 4 disables Next and Last.
    m_actions[First]->setEnabled(active && row > 0);
    m_actions[Prior]->setEnabled(active && row > 0);
    m_actions[Next]->setEnabled(active && row >= 0 && row < count - 1);
    m_actions[Last]->setEnabled(active && row >= 0 && row < count - 1);
    m_actions[Insert]->setEnabled(canWrite);
    m_actions[Delete]->setEnabled(canWrite && row >= 0);
    // Edit is offered only while browsing, and Post and Cancel only while editing.
    m_actions[Edit]->setEnabled(canWrite && browse && row >= 0);
    m_actions[Post]->setEnabled(editing);
    m_actions[Cancel]->setEnabled(editing);
    m_actions[Refresh]->setEnabled(active);
}

void DbNavigator::run(Button b)
{
    if (!m_ds || !m_ds->isActive())
        return;
    try {
        switch (b) {
        case First: m_ds->first(); break;
        case Prior: m_ds->prior(); break;
        case Next: m_ds->next(); break;
        case Last: m_ds->last(); break;
        case Insert: m_ds->insert(); break;
        case Delete:
            // With confirmation on, a declined question removes nothing.
            if (m_confirmDelete && !messengerFor(m_ds, this).ask(QStringLiteral("Kayıt silinsin mi?")))
                break;
            m_ds->remove();
            break;
        case Edit: m_ds->edit(); break;
        case Post: m_ds->post(); break;
        case Cancel: m_ds->cancel(); break;
        case Refresh: m_ds->refresh(); break;
        default: break;
        }
    } catch (const db::DbError& e) {
        // Dataset errors are shown to the user; the buttons are updated afterwards either way.
        messengerFor(m_ds, this).error(e.message());
    }
    updateButtons();
}

} // namespace orv::gui
