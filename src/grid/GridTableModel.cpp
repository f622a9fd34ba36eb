/*
 * Shows a GridTable in item views and gives the export its raw values and column types. data()
 * turns each value into a GridCell by its column's type and renders it for display.
 * kExportValueRole returns the stored value untouched, and headerData() answers the type hint that
 * ModelGridSource reads.
 */
#include "grid/GridTableModel.h"

#include "grid/GridCell.h"

namespace orv::grid {

void GridTableModel::setTable(GridTable table)
{
    // The reset makes attached views drop the old rows and columns before the new table is read.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant value = m_table.value(index.row(), index.column());
    if (role == kExportValueRole)
        return value;
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    const GridCell cell = GridCell::of(value, m_table.column(index.column()).type);
    const bool number = cell.kind == GridCell::Kind::Integer || cell.kind == GridCell::Kind::Float;
    if (role == Qt::TextAlignmentRole)
        return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    switch (cell.kind) {
    case GridCell::Kind::Empty:
        return {};
    case GridCell::Kind::Text:
        return cell.text;
    case GridCell::Kind::Integer:
    case GridCell::Kind::Float:
        // Numbers show with a decimal comma, so a numberText of "12.5" shows as "12,5"; the export
        // reads the raw value through kExportValueRole instead.
        return cell.numberText().replace(QLatin1Char('.'), QLatin1Char(','));
    case GridCell::Kind::Date:
        return cell.dateText();
    case GridCell::Kind::Boolean:
        return cell.booleanText();
    }
    return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections keep the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table.columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.column(section).title;
    if (role == kExportColumnTypeRole)
        return static_cast<int>(m_table.column(section).type);
    return {};
}

} // namespace orv::grid
