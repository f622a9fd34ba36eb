#pragma once
// A grid's view of one Dataset. The model reads the dataset's rows in memory (no query per row
// while scrolling), shows lookup columns by their looked-up text, writes edits through the
// dataset (so its record rules run), and follows the dataset's change signals so every grid on
// the same dataset stays in step. It does not own the dataset.

#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>
#include <optional>

namespace orv::gui {

struct GridColumn {
    QString field;
    QString title;      // empty: the field name
    bool readOnly = false;
    int decimals = -1;  // numbers: fixed decimals, -1 for as many as needed
};

// What a cell hook may change before a cell is painted.
struct CellStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    std::optional<bool> bold;
    // The text shown in place of the value (a mark column shows none).
    std::optional<QString> text;
};

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role that gives the raw field value (a lookup column's key text is its displayed text).
    static constexpr int ValueRole = Qt::UserRole + 1;
    static constexpr int FieldIndexRole = Qt::UserRole + 2;

    explicit DatasetTableModel(db::Dataset* dataset, QObject* parent = nullptr);
    // Columns shown (every visible field when never called).
    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }
    db::Dataset* dataset() const { return m_ds; }
    int fieldOf(int column) const;

    void setCellHook(std::function<void(const db::Dataset&, int row, int column, CellStyle&)> hook);
    // Footer text of a column (a sum, a count); recomputed when the rows change.
    void setFooter(int column, std::function<QString(const db::Dataset&)> fn);
    QString footerText(int column) const;
    // True between the dataset's "about to remove" and "removed" of a row.
    bool isRemovingRows() const { return m_removing; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text a value shows in grids and edits: dates dd/MM/yyyy, decimal comma.
    static QString displayText(const QVariant& value, int decimals = -1);

signals:
    void footersChanged();

private:
    void defaultColumns();
    void rebindColumns();

    QPointer<db::Dataset> m_ds;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex;
    bool m_explicitColumns = false;
    bool m_removing = false;
    std::function<void(const db::Dataset&, int, int, CellStyle&)> m_cellHook;
    std::map<int, std::function<QString(const db::Dataset&)>> m_footers;
};

} // namespace orv::gui
