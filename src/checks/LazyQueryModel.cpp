/*
 * Serves the rows of one prepared statement to a view, reading them in batches only as the view
 * asks. setQuery prepares and binds the statement, rebuilds the column list from the statement's
 * declared types, resets the model and reads the first batch. After that, Qt's views call
 * canFetchMore and fetchMore as they scroll. Each call appends up to m_batch rows until a step
 * reports the end. clear drops the statement and the rows. data serves raw values for export and
 * formatted text for display.
 */
#include "checks/LazyQueryModel.h"

#include "common/NumberFormat.h"
#include "db/Statement.h"
#include "lists/QueryGrid.h"

namespace orv::checks {

LazyQueryModel::LazyQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

LazyQueryModel::~LazyQueryModel() = default;

// Sets m_atEnd and drops the statement, so canFetchMore answers false until the next setQuery.
void LazyQueryModel::clear()
{
    beginResetModel();
    m_statement.reset();
    m_columns.clear();
    m_rows.clear();
    m_atEnd = true;
    endResetModel();
}

void LazyQueryModel::setQuery(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    // The statement is prepared and bound before the reset begins, so a db::DbError from either
    // step leaves the earlier statement and rows shown unchanged.
    auto statement = std::make_unique<db::Statement>(connection, sql);
    statement->bindAll(params);
    beginResetModel();
    m_statement = std::move(statement);
    m_columns.clear();
    m_rows.clear();
    m_atEnd = false;
    for (int c = 0; c < m_statement->columnCount(); ++c) {
        const QString decl = m_statement->columnDeclType(c);
        // A column with no declared type (an expression, for example) is shown as text.
        m_columns.push_back({m_statement->columnName(c),
                             decl.isEmpty() ? grid::ColumnType::Text : lists::columnTypeOfDeclared(decl)});
    }
    endResetModel();
    // Reads the first batch at once, so a view has rows without having to ask for them.
    fetchMore();
}

int LazyQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LazyQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant LazyQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    // QVariantList::value gives an invalid QVariant for a column past the row's end, so a short
    // row shows blanks.
    const QVariant& v = m_rows[static_cast<size_t>(index.row())].value(index.column());
    // The export role gets the unformatted value, so a double keeps its full precision in an
    // export.
    if (role == grid::kExportValueRole)
        return v;
    if (role == Qt::DisplayRole) {
        if (v.typeId() == QMetaType::Double)
            return numbers::formatGeneral(v.toDouble());
        return v;
    }
    if (role == Qt::TextAlignmentRole && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LazyQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < static_cast<int>(m_columns.size())) {
        if (role == Qt::DisplayRole)
            return m_columns[static_cast<size_t>(section)].title;
        if (role == grid::kExportColumnTypeRole)
            return static_cast<int>(m_columns[static_cast<size_t>(section)].type);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LazyQueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && m_statement;
}

void LazyQueryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<QVariantList> batch;
    batch.reserve(static_cast<size_t>(m_batch));
    const int cols = static_cast<int>(m_columns.size());
    // With a batch of 256 and 600 rows, the calls insert rows 0–255, then 256–511, then 512–599;
    // the last call sets m_atEnd when the step after row 599 fails.
    while (static_cast<int>(batch.size()) < m_batch) {
        if (!m_statement->step()) {
            m_atEnd = true;
            break;
        }
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.push_back(m_statement->value(c));
        batch.push_back(std::move(row));
    }
    // A call made exactly at the end reads nothing, and beginInsertRows must not be given a last
    // row before its first.
    if (batch.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
    for (auto& r : batch)
        m_rows.push_back(std::move(r));
    endInsertRows();
}

} // namespace orv::checks
