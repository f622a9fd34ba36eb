#pragma once
// A read-only item model over a GridTable, for screens that show a list they ran themselves (the
// ready lists, the changed areas): cells shown the Turkish way (decimal comma, dd/MM/yyyy), and the
// raw values and column types answered to the grid export, so the file gets typed cells.

#include "grid/GridTable.h"

#include <QAbstractTableModel>

namespace orv::grid {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setTable(GridTable table);
    const GridTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridTable m_table;
};

} // namespace orv::grid
