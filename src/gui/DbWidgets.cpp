#include "gui/DbWidgets.h"

#include "common/Dates.h"
#include "db/DatasetText.h"
#include "db/DbError.h"
#include "db/TypedInput.h"
#include "gui/DatasetTableModel.h"
#include "gui/LookupListModel.h"
#include "gui/TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace orv::gui {

using db::Dataset;

// ---------------------------------------------------------------- DbFieldLink

DbFieldLink::DbFieldLink(QWidget* widget, Dataset* dataset, const QString& field, std::function<void()> refresh)
    : QObject(widget), m_ds(dataset), m_field(field), m_refresh(std::move(refresh))
{
    const auto again = [this] { refreshNow(); };
    connect(m_ds, &Dataset::currentChanged, this, again);
    connect(m_ds, &Dataset::reset, this, again);
    connect(m_ds, &Dataset::stateChanged, this, again);
    connect(m_ds, &Dataset::lookupsChanged, this, again);
    connect(m_ds, &Dataset::rowChanged, this, [this](int row) {
        if (m_ds && row == m_ds->currentRow())
            refreshNow();
    });
}

void DbFieldLink::refreshNow()
{
    if (m_updating)
        return;
    m_updating = true;
    m_refresh();
    m_updating = false;
}

QVariant DbFieldLink::value() const
{
    return (m_ds && m_ds->isActive()) ? m_ds->value(m_field) : QVariant();
}

bool DbFieldLink::editable() const
{
    return m_ds && m_ds->isActive() && m_ds->currentRow() >= 0 && m_ds->isFieldEditable(m_ds->fieldIndex(m_field));
}

bool DbFieldLink::write(const QVariant& value)
{
    if (m_updating || !m_ds)
        return false;
    bool ok = false;
    m_updating = true;
    try {
        ok = editable() && m_ds->setValue(m_field, value);
    } catch (const db::DbError& e) {
        m_updating = false;
        refreshNow();
        messengerFor(m_ds, qobject_cast<QWidget*>(parent())).error(e.message());
        return false;
    }
    m_updating = false;
    if (!ok)
        refreshNow();
    return ok;
}

// ---------------------------------------------------------------- edits

namespace {

// What a line edit of a number or date field remembers while the user types: the stored value from
// before the first key, which a text that does not read as a value goes back to.
class TypingState : public QObject {
public:
    using QObject::QObject;
    QVariant before;
    bool typing = false;
};

// Found by its own type: without Q_OBJECT, findChild<TypingState*> would take any child object.
TypingState* typingState(const QObject* edit)
{
    for (QObject* child : edit->children())
        if (auto* state = dynamic_cast<TypingState*>(child))
            return state;
    return nullptr;
}

QString declTypeOf(const DbFieldLink& link)
{
    const Dataset* ds = link.dataset();
    return ds ? typedDeclType(*ds, ds->fieldIndex(link.field())) : QString();
}

} // namespace

DbLineEdit::DbLineEdit(Dataset* dataset, const QString& field, QWidget* parent) : QLineEdit(parent)
{
    m_link = new DbFieldLink(this, dataset, field, [this] { show_(); });
    // Text fields take every keystroke. Other fields take the text whenever it reads as a whole
    // value ("1.234,5" on its last key), so a save pressed while typing stores what is shown; while
    // it does not ("12a"), the field holds the value it had before typing began, and leaving the
    // edit with such a text tells why and shows that value again. Nothing half-typed is stored.
    auto* state = new TypingState(this);
    connect(this, &QLineEdit::textEdited, this, [this, state](const QString& text) {
        if (!state->typing) {
            state->before = m_link->value();
            state->typing = true;
        }
        const db::TypedInput r = db::parseTyped(text, declTypeOf(*m_link), fieldLabel(this, m_link->field()));
        if (r.ok)
            m_link->write(r.value);
        else if (m_link->value() != state->before)
            m_link->write(state->before);
    });
    connect(this, &QLineEdit::editingFinished, this, [this, state] {
        if (state->typing) {
            state->typing = false;
            const db::TypedInput r = db::parseTyped(text(), declTypeOf(*m_link), fieldLabel(this, m_link->field()));
            if (!r.ok) {
                if (m_link->value() != state->before)
                    m_link->write(state->before);
                setText(DatasetTableModel::displayText(m_link->value()));
                messengerFor(m_link->dataset(), this).error(r.message);
            }
        }
        m_link->refreshNow();
    });
    show_();
}

void DbLineEdit::show_()
{
    if (TypingState* state = typingState(this); state && !hasFocus())
        state->typing = false;
    const QString text = DatasetTableModel::displayText(m_link->value());
    // Keep what the user is typing ("1," of "1,5") while the stored value is the same number.
    if (!hasFocus() || !m_link->dataset() || !m_link->dataset()->isFieldModified(m_link->field()))
        setText(text);
    setReadOnly(!m_link->editable());
}

DbMemo::DbMemo(Dataset* dataset, const QString& field, QWidget* parent) : QPlainTextEdit(parent)
{
    m_link = new DbFieldLink(this, dataset, field, [this] {
        const QString text = m_link->value().toString();
        if (toPlainText() != text)
            setPlainText(text);
        setReadOnly(!m_link->editable());
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_link->updating() && m_link->value().toString() != toPlainText())
            m_link->write(toPlainText());
    });
    m_link->refreshNow();
}

DbCheckBox::DbCheckBox(Dataset* dataset, const QString& field, const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    m_link = new DbFieldLink(this, dataset, field, [this] {
        setChecked(m_link->value().toBool());
        setEnabled(m_link->editable());
    });
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { m_link->write(checked); });
    m_link->refreshNow();
}

DbComboBox::DbComboBox(Dataset* dataset, const QString& field, const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItem(QString());
    addItems(items);
    m_link = new DbFieldLink(this, dataset, field, [this] {
        const int i = findText(m_link->value().toString(), Qt::MatchFixedString);
        setCurrentIndex(std::max(i, 0));
        setEnabled(m_link->editable());
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_link->write(index <= 0 ? QVariant() : QVariant(itemText(index)));
    });
    m_link->refreshNow();
}

// ---------------------------------------------------------------- searchable lists

namespace {

// Filters by any part of the text, folding Turkish case. What the suggestion list shows is the
// list's choice text (a person with father's name and identity number, so namesakes differ) and
// typing finds a row by any part of it; what a highlighted row puts into the edit is the list's
// own text.
class TurkishContainsFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setNeedle(const QString& text)
    {
        m_needle = db::datasettext::foldCase(text);
        invalidateFilter();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole) {
            const QVariant choice = QSortFilterProxyModel::data(index, LookupListModel::ChoiceTextRole);
            if (choice.isValid())
                return choice;
        }
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (m_needle.isEmpty())
            return true;
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        QString text = i.data(LookupListModel::ChoiceTextRole).toString();
        if (text.isEmpty())
            text = i.data().toString();
        return db::datasettext::foldCase(text).contains(m_needle);
    }

private:
    QString m_needle;
};

// The suggestion list is as wide as its widest entry (measured on the first rows, so a list of
// 30,000 persons costs no more than a short one), never narrower than the field and never wider
// than the screen.
int suggestionWidth(const QComboBox* combo, const QAbstractItemModel* rows, const QAbstractItemView* popup)
{
    const QFontMetrics fm(popup->font());
    int widest = 0;
    const int n = std::min(rows->rowCount(), 400);
    for (int r = 0; r < n; ++r)
        widest = std::max(widest, fm.horizontalAdvance(rows->index(r, 0).data().toString()));
    const QScrollBar* bar = popup->verticalScrollBar();
    int width = widest + 2 * popup->frameWidth() + (bar ? bar->sizeHint().width() : 0) + 2 * fm.averageCharWidth();
    const QScreen* screen = combo->screen();
    const int limit = screen ? screen->availableGeometry().width() : width;
    return std::clamp(width, std::min(combo->width(), limit), limit);
}

} // namespace

void setUniformRows(QAbstractItemView* view)
{
    // One row measured stands for all: without it a list of 30,000 persons is measured row by row
    // at every re-layout (each re-parenting under a style sheet), before it is ever shown.
    if (auto* list = qobject_cast<QListView*>(view))
        list->setUniformItemSizes(true);
}

void makeSearchable(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Enter in the edit keeps the row the suggestion list gave; looking the text up again would
    // take the first of two namesakes.
    combo->setDuplicatesEnabled(true);
    setUniformRows(combo->view());
    auto* completer = new QCompleter(combo);
    // The suggestion list is made here, rows uniform, before it has any rows: the list the
    // completer makes when first asked is laid out as it is re-parented, under a style sheet
    // measuring every person of the list (most of a screen's opening time on a large area).
    auto* popup = new QListView;
    popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRows(popup);
    completer->setPopup(popup); // the completer owns it
    auto* filter = new TurkishContainsFilter(completer);
    filter->setSourceModel(combo->model());
    completer->setModel(filter);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // The combo box maps a picked suggestion back to its own row (through the completer's models)
    // and reports it as activated; nothing else needs to listen to the completer.
    combo->setCompleter(completer);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, filter, [combo, filter, completer](const QString& text) {
        filter->setNeedle(text);
        const int width = suggestionWidth(combo, filter, completer->popup());
        completer->complete(QRect(0, 0, width, combo->height()));
    });
}

DbLookupCombo::DbLookupCombo(Dataset* dataset, const QString& keyField, Dataset* listDataset, const QString& listKeyField,
                             const QString& listTextField, QWidget* parent)
    : QComboBox(parent), m_list(listDataset), m_listKey(listKeyField), m_listText(listTextField)
{
    // The size hint of a combo sized to its contents measures every item: a person list would
    // make each opening of a screen as slow as the list is long.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    reloadItems();
    makeSearchable(this);
    lineEdit()->installEventFilter(this);
    m_link = new DbFieldLink(this, dataset, keyField, [this] { showCurrent(); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant key = itemData(index);
        m_link->write(index <= 0 || !key.isValid() ? QVariant() : key);
    });
    if (m_list) {
        connect(m_list, &Dataset::reset, this, [this] {
            if (m_loadingList)
                return;
            if (!m_listShown) {
                if (m_list && m_list->isLoaded())
                    loadList(); // read by someone else
                return;
            }
            m_link->refreshNow();
        });
        // A list closed or refreshed before it was read: its texts are looked up again.
        connect(m_list, &Dataset::lookupsChanged, this, [this] {
            if (!m_listShown)
                m_link->refreshNow();
        });
    }
    m_link->refreshNow();
}

void DbLookupCombo::reloadItems()
{
    // The rows are read in place through the list's shared model; only an absent list needs items.
    const QSignalBlocker block(this);
    m_model = LookupListModel::shared(m_list, m_listKey, m_listText, false);
    if (m_model) {
        // A list not read yet stays so until the box is first used: until then it holds the
        // current choice alone, looked up by its key.
        if (!m_list->isLoaded() && m_list->isActive()) {
            m_listShown = false;
            if (model() == m_model)
                setModel(new QStandardItemModel(this));
            clear();
            addItem(QString(), QVariant());
            return;
        }
        m_listShown = true;
        if (model() != m_model)
            showList();
        return;
    }
    clear();
    addItem(QString(), QVariant());
}

void DbLookupCombo::loadList()
{
    if (m_listShown || !m_model || m_loadingList)
        return;
    // Read before any view asks the model for its rows.
    m_loadingList = true;
    if (m_list)
        m_list->recordCount();
    m_loadingList = false;
    m_listShown = true;
    {
        const QSignalBlocker block(this);
        showList();
    }
    m_link->refreshNow();
}

void DbLookupCombo::showList()
{
    // Giving the box a model gives its completer the bare list (and drops the completer's own
    // model): the suggestions' filter is kept aside and put back over the list.
    QCompleter* c = completer();
    auto* filter = c ? c->findChild<TurkishContainsFilter*>() : nullptr;
    if (filter)
        filter->setParent(this);
    setModel(m_model);
    if (filter) {
        filter->setSourceModel(m_model);
        c->setModel(filter);
        filter->setParent(c);
    }
}

void DbLookupCombo::showCurrent()
{
    const QVariant key = m_link->value();
    const bool none = key.isNull() || !key.isValid();
    if (m_model && !m_listShown) {
        QVariant text;
        // A closed list shows nothing until it is opened again.
        if (none || !m_list->isActive() || m_list->lookUpUnread(m_listKey, key, m_listText, text)) {
            const QSignalBlocker block(this);
            while (count() > 1)
                removeItem(count() - 1);
            const bool shown = !none && m_list->isActive();
            if (shown)
                addItem(text.toString(), key.toString());
            setCurrentIndex(shown ? 1 : 0);
            setEnabled(m_link->editable());
            showStartOfText();
            return;
        }
        loadList(); // the choice cannot be found alone: the list is read
        return;
    }
    if (m_model)
        setCurrentIndex(m_model->rowOf(key));
    else
        setCurrentIndex(none ? 0 : std::max(findData(key.toString()), 0));
    setEnabled(m_link->editable());
    showStartOfText();
}

// A name longer than the box shows its beginning, unless it is being typed.
void DbLookupCombo::showStartOfText()
{
    if (lineEdit() && !lineEdit()->hasFocus())
        lineEdit()->setCursorPosition(0);
}

void DbLookupCombo::showPopup()
{
    loadList();
    QComboBox::showPopup();
}

bool DbLookupCombo::eventFilter(QObject* watched, QEvent* event)
{
    // The first focus, key or click on the box reads the list it chooses from.
    if (watched == lineEdit() && !m_listShown &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        loadList();
    return QComboBox::eventFilter(watched, event);
}

void DbLookupCombo::focusInEvent(QFocusEvent* event)
{
    loadList();
    QComboBox::focusInEvent(event);
}

void DbLookupCombo::wheelEvent(QWheelEvent* event)
{
    loadList();
    QComboBox::wheelEvent(event);
}

void DbLookupCombo::keyPressEvent(QKeyEvent* event)
{
    loadList();
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------- dates

DbDateEdit::DbDateEdit(Dataset* dataset, const QString& field, QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("gg/aa/yyyy"));
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("Takvim"));
    lay->addWidget(m_edit, 1);
    lay->addWidget(m_button);
    setFocusProxy(m_edit);
    m_link = new DbFieldLink(this, dataset, field, [this] {
        m_edit->setText(DatasetTableModel::displayText(m_link->value()));
        m_edit->setReadOnly(!m_link->editable());
        m_button->setEnabled(m_link->editable());
    });
    connect(m_edit, &QLineEdit::editingFinished, this, &DbDateEdit::commit);
    connect(m_button, &QToolButton::clicked, this, &DbDateEdit::pickFromCalendar);
    m_link->refreshNow();
}

void DbDateEdit::commit()
{
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        if (m_link->value().isValid())
            m_link->write(QVariant());
        return;
    }
    const db::TypedInput r = db::parseTyped(text, QStringLiteral("DATETIME"), fieldLabel(this, m_link->field()));
    if (!r.ok) {
        m_link->refreshNow(); // an unreadable date does not replace the stored one
        messengerFor(m_link->dataset(), this).error(r.message);
        return;
    }
    const QDate d = r.value.toDate();
    if (m_link->value().toDate() != d)
        m_link->write(d);
    m_link->refreshNow();
}

void DbDateEdit::pickFromCalendar()
{
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    const QDate current = m_link->value().toDate();
    if (current.isValid())
        calendar->setSelectedDate(current);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    connect(calendar, &QCalendarWidget::clicked, &menu, [this, &menu](QDate d) {
        m_link->write(d);
        menu.close();
    });
    menu.exec(mapToGlobal(QPoint(0, height())));
}

// ---------------------------------------------------------------- Enter as Tab

namespace {

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w->parentWidget()))
            return false;
        // A focused push button does what it says ("Bul" searches) instead of passing the focus on;
        // check boxes keep Space for their tick and pass the focus on like the edits.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->isCheckable()) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->view()->isVisible())
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w, &tab);
        return true;
    }
};

} // namespace

void installEnterAsTab(QWidget* root)
{
    auto* filter = new EnterAsTabFilter(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(filter);
}

} // namespace orv::gui
