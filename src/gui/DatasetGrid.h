#pragma once
// A grid on a dataset: a table view over DatasetTableModel whose selected row is the dataset's
// current row (both ways), lookup columns edited with a searchable drop-down, and a footer strip
// under the columns that have footers.

#include "gui/DatasetTableModel.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class QLabel;

namespace orv::gui {

// Edits a lookup column with a searchable drop-down of the looked-up texts; other columns get the
// usual editors.
class DatasetLookupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Esc in a cell closes its editor and cancels the row's pending edit, as Esc does outside it.
    bool eventFilter(QObject* object, QEvent* event) override;
};

class DatasetGrid : public QWidget {
    Q_OBJECT
public:
    explicit DatasetGrid(db::Dataset* dataset, QWidget* parent = nullptr);
    QTableView* view() const { return m_view; }
    DatasetTableModel* model() const { return m_model; }
    void setColumns(const std::vector<GridColumn>& columns);

private:
    void syncFromDataset();
    void layoutFooter();

    DatasetTableModel* m_model;
    QTableView* m_view;
    QWidget* m_footer;
    std::vector<QLabel*> m_footerLabels;
    bool m_syncing = false;
};

} // namespace orv::gui
