/*
 * Builds the grid widget, which pairs a QTableView over DatasetTableModel with a footer strip, and
 * the delegate that edits lookup columns through a searchable combo box. The view's current row
 * and the dataset's current row are kept equal in both directions. A row change in the view calls
 * Dataset::moveTo. The dataset's currentChanged and reset signals and the model's rowsRemoved call
 * syncFromDataset, which moves the view under the m_syncing guard so the move is not sent back.
 * Footer labels are placed again whenever footers, column widths or horizontal scrolling change,
 * and lookup edits read and write the field's key column rather than its shown text.
 */
#include "gui/DatasetGrid.h"

#include "gui/DbWidgets.h"
#include "gui/LookupListModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace orv::gui {

using db::Dataset;

// ---------------------------------------------------------------- lookup delegate

namespace {

const DatasetTableModel* tableModel(const QModelIndex& index)
{
    // Gives null for any model other than DatasetTableModel, which makes every caller fall back to
    // the plain delegate behaviour.
    return qobject_cast<const DatasetTableModel*>(index.model());
}

bool isLookupColumn(const QModelIndex& index)
{
    const auto* m = tableModel(index);
    if (!m)
        return false;
    // fieldOf gives -1 for a column bound to no field, so such a column is never treated as a
    // lookup.
    const int f = m->fieldOf(index.column());
    return f >= 0 && m->dataset()->field(f).kind == Dataset::FieldKind::Lookup;
}

} // namespace

QWidget* DatasetLookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!isLookupColumn(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    const auto* m = tableModel(index);
    const auto& f = m->dataset()->field(m->fieldOf(index.column()));
    auto* combo = new QComboBox(parent);
    // The pick list's shared model: a cell of a 30,000-person list opens for editing at once.
    if (auto* list = LookupListModel::shared(f.lookupDataset, f.lookupKeyField, f.lookupResultField)) {
        // Sizing by minimum contents length keeps the size hint from measuring every row of a long
        // list.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setModel(list);
    } else {
        // Without a shared list the combo holds one empty item. setEditorData's findText then
        // falls back to index 0, and setModelData writes a null key.
        combo->addItem(QString());
    }
    // Makes the combo editable, with a completer that filters by any part of the text.
    makeSearchable(combo);
    return combo;
}

void DatasetLookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || !isLookupColumn(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    if (const auto* list = qobject_cast<const LookupListModel*>(combo->model())) {
        const auto* m = tableModel(index);
        const auto& f = m->dataset()->field(m->fieldOf(index.column()));
        // The item is chosen by the row's stored key (f.keyField), not by the shown text, so equal
        // texts still select their own row.
        combo->setCurrentIndex(list->rowOf(m->dataset()->value(index.row(), f.keyField)));
        return;
    }
    // Fallback for a combo without the shared model: match the cell's displayed text; no match
    // (-1) becomes 0, the empty item.
    const int i = combo->findText(index.data(Qt::DisplayRole).toString());
    combo->setCurrentIndex(std::max(i, 0));
}

void DatasetLookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || !isLookupColumn(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The key column takes the key of the picked text (the same texts may repeat: use the item).
    const auto* m = tableModel(index);
    Dataset* ds = m->dataset();
    const auto& field = ds->field(m->fieldOf(index.column()));
    // With the shared model the combo row is mapped to a key through keyAt. Otherwise row 0 is the
    // empty item and leaves the key null, which clears the field.
    const int row = combo->currentIndex();
    QVariant key;
    if (const auto* list = qobject_cast<const LookupListModel*>(combo->model()))
        key = list->keyAt(row);
    else if (row > 0)
        key = combo->itemData(row);
    // Dataset::setValue writes to the current row, so the dataset first moves to the edited row;
    // if moveTo refuses, nothing is written.
    if (index.row() != ds->currentRow() && !ds->moveTo(index.row()))
        return;
    ds->setValue(field.keyField, key);
}

bool DatasetLookupDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Only an unmodified Esc also cancels the dataset's pending edit; the test is made before the
    // event is forwarded.
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
    // The base filter runs first and closes the editor; its result is returned unchanged.
    const bool handled = QStyledItemDelegate::eventFilter(object, event);
    if (escape) {
        // The delegate's parent is the view DatasetGrid created it with; with any other parent or
        // model nothing is cancelled.
        const auto* view = qobject_cast<const QAbstractItemView*>(parent());
        const auto* m = view ? qobject_cast<const DatasetTableModel*>(view->model()) : nullptr;
        if (m && m->dataset() && m->dataset()->isEditing())
            m->dataset()->cancel();
    }
    return handled;
}

// ---------------------------------------------------------------- grid

namespace {

// Columns start as wide as their title and the texts of their first rows need (no wider than a
// third of a laptop screen), instead of Qt's 100 pixels that cut names and officials. A screen that
// keeps its grids' widths in the settings file sets them afterwards.
void fitColumns(QTableView* view)
{
    QHeaderView* header = view->horizontalHeader();
    // A header with no columns has nothing to fit.
    if (header->count() == 0)
        return;
    // Only 40 rows per column are measured, so fitting costs the same however many rows the
    // dataset holds.
    header->setResizeContentsPrecision(40);
    view->resizeColumnsToContents();
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, std::clamp(header->sectionSize(c) + 6, 36, 420));
    // Fitted once with rows; later resets (a refresh, another parcel) keep what the user set.
    if (view->model() && view->model()->rowCount() > 0)
        view->setProperty("orvColumnsFitted", true);
}

} // namespace

// The model, view, delegate and footer are parented to this widget or its view; the dataset is
// only connected to.
DatasetGrid::DatasetGrid(Dataset* dataset, QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_model = new DatasetTableModel(dataset, this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new DatasetLookupDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are one font line plus 6 pixels high, e.g. a 16-pixel font gives 22-pixel rows.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // AnyKeyPressed opens an editor as soon as a character is typed on the current cell.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_footer = new QWidget(this);
    m_footer->setFixedHeight(m_view->fontMetrics().height() + 8);
    // Hidden until layoutFooter finds at least one column with footer text.
    m_footer->hide();
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // While rows leave the model the view moves its current index on its own; that move must
        // not reach the dataset (cancelling a new row would otherwise post it by moving off it).
        if (m_syncing || m_model->isRemovingRows() || !current.isValid() || !m_model->dataset())
            return;
        Dataset* ds = m_model->dataset();
        // Only a real change moves the dataset.
        if (current.row() != ds->currentRow() && !ds->moveTo(current.row()))
            syncFromDataset(); // a refused post keeps the row
    });
    // After rows leave, the view's own choice of current row is replaced by the dataset's.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DatasetGrid::syncFromDataset);
    connect(dataset, &Dataset::currentChanged, this, &DatasetGrid::syncFromDataset);
    connect(dataset, &Dataset::reset, this, &DatasetGrid::syncFromDataset);
    connect(m_model, &DatasetTableModel::footersChanged, this, &DatasetGrid::layoutFooter);
    // Labels are placed by section viewport positions, so they must follow both resizing and
    // horizontal scrolling.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &DatasetGrid::layoutFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DatasetGrid::layoutFooter);
    // On a reset, columns are fitted only until one fit with rows has happened; later resets keep
    // the user's widths.
    connect(dataset, &Dataset::reset, this, [this] {
        if (!m_view->property("orvColumnsFitted").toBool())
            fitColumns(m_view);
    });
    syncFromDataset();
    // Covers a dataset that is already open; with no rows the flag stays false, so the first reset
    // that brings rows fits again.
    fitColumns(m_view);
}

void DatasetGrid::setColumns(const std::vector<GridColumn>& columns)
{
    m_model->setColumns(columns);
    syncFromDataset();
    // New columns make the old widths meaningless, so the flag is cleared and the columns are
    // fitted afresh.
    m_view->setProperty("orvColumnsFitted", false);
    fitColumns(m_view);
    layoutFooter();
}

void DatasetGrid::syncFromDataset()
{
    Dataset* ds = m_model->dataset();
    if (!ds)
        return;
    // m_syncing makes the currentRowChanged handler ignore the move this method causes.
    m_syncing = true;
    const int row = ds->currentRow();
    const QModelIndex cur = m_view->currentIndex();
    // A dataset with no current row (-1) leaves the view unchanged. The current cell's column is
    // kept, or column 0 is used when there is none.
    if (row >= 0 && (!cur.isValid() || cur.row() != row)) {
        const QModelIndex target = m_model->index(row, cur.isValid() ? cur.column() : 0);
        m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(target);
    }
    m_syncing = false;
}

void DatasetGrid::layoutFooter()
{
    bool any = false;
    const int n = m_model->columnCount();
    // Labels are only ever added. Labels beyond the current column count get empty text and are
    // hidden.
    while (static_cast<int>(m_footerLabels.size()) < n) {
        auto* l = new QLabel(m_footer);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footerLabels.push_back(l);
    }
    // Section positions are relative to the viewport, so the vertical header's width and the frame
    // are added to line the labels up with the columns.
    const int offset = m_view->verticalHeader()->width() + m_view->frameWidth();
    for (int c = 0; c < static_cast<int>(m_footerLabels.size()); ++c) {
        QLabel* l = m_footerLabels[static_cast<size_t>(c)];
        const QString text = c < n ? m_model->footerText(c) : QString();
        l->setText(text);
        l->setVisible(!text.isEmpty());
        any = any || !text.isEmpty();
        if (c < n) {
            const int x = offset + m_view->horizontalHeader()->sectionViewportPosition(c);
            // Each label is 4 pixels narrower than its column, leaving a gap before the next one.
            l->setGeometry(x, 0, m_view->horizontalHeader()->sectionSize(c) - 4, m_footer->height());
        }
    }
    m_footer->setVisible(any);
}

} // namespace orv::gui
