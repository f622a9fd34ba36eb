#pragma once
// A read-only table model over one statement that reads its rows a batch at a time as the grid
// scrolls (canFetchMore/fetchMore), so a query of many thousand rows shows its first screen at once.
// An export through grid::ModelGridSource fetches the rest. The connection must outlive the model.

#include "grid/GridTable.h"

#include <QAbstractTableModel>
#include <QVariantList>
#include <memory>
#include <vector>

namespace orv::db {
class Connection;
class Statement;
} // namespace orv::db

namespace orv::checks {

class LazyQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LazyQueryModel(QObject* parent = nullptr);
    ~LazyQueryModel() override;

    // Prepares and binds the statement and reads the first batch. Raises db::DbError.
    void setQuery(db::Connection& connection, const QString& sql, const QVariantList& params = {});
    void clear();
    void setBatchSize(int rows) { m_batch = rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    std::unique_ptr<db::Statement> m_statement;
    std::vector<grid::GridColumn> m_columns;
    std::vector<QVariantList> m_rows;
    bool m_atEnd = true;
    int m_batch = 256;
};

} // namespace orv::checks
