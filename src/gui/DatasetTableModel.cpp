/*
 * Adapts a db::Dataset to QAbstractTableModel. Each column maps through m_fieldIndex to a dataset
 * field, cells are read with Dataset::value, and edits are written through moveTo and setValue.
 * The dataset's about-to and done signals become the matching begin and end model notifications,
 * and each row change also emits footersChanged. Columns are either every non-hidden field
 * (defaultColumns) or a list given to setColumns, bound again to field positions after each reset.
 * An optional cell hook can override a cell's text, colours and boldness, and footers are
 * per-column callbacks.
 */
#include "gui/DatasetTableModel.h"

#include "common/Dates.h"
#include "db/DbError.h"
#include "db/TypedInput.h"
#include "db/ValueKind.h"
#include "gui/TypedEntry.h"

namespace orv::gui {

using db::Dataset;

DatasetTableModel::DatasetTableModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), m_ds(dataset)
{
    defaultColumns();
    // beginResetModel comes before the dataset changes and endResetModel after it; the column map
    // is rebuilt in between, so views never see stale field positions.
    connect(m_ds, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(m_ds, &Dataset::reset, this, [this] {
        if (!m_explicitColumns)
            defaultColumns();
        else
            rebindColumns();
        endResetModel();
        emit footersChanged();
    });
    // Each row signal covers one row, so row is both the first and the last.
    connect(m_ds, &Dataset::aboutToInsertRow, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(m_ds, &Dataset::rowInserted, this, [this](int) {
        endInsertRows();
        emit footersChanged();
    });
    connect(m_ds, &Dataset::aboutToRemoveRow, this, [this](int row) {
        // Set before beginRemoveRows, so the grid's currentRowChanged handler can tell that the
        // view's move during removal is not the user's.
        m_removing = true;
        beginRemoveRows({}, row, row);
    });
    connect(m_ds, &Dataset::rowRemoved, this, [this](int) {
        endRemoveRows();
        m_removing = false;
        emit footersChanged();
    });
    connect(m_ds, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the model, such as -1, and a model with no columns emit no dataChanged;
        // footers are refreshed anyway.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit footersChanged();
    });
    connect(m_ds, &Dataset::lookupsChanged, this, [this] {
        // A lookup change can alter the text of any lookup column, so the whole table is marked
        // changed; isLoaded is tested before rowCount asks for the record count.
        if (m_ds && m_ds->isLoaded() && rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

void DatasetTableModel::defaultColumns()
{
    m_columns.clear();
    m_fieldIndex.clear();
    if (!m_ds)
        return;
    for (int f = 0; f < m_ds->fieldCount(); ++f) {
        if (m_ds->field(f).hidden)
            continue;
        // Default columns carry the field name and no title, so the header shows the name; they
        // are editable and show numbers with decimals -1.
        m_columns.push_back({m_ds->field(f).name, {}, false, -1});
        // m_fieldIndex stays parallel to m_columns: entry c is the field of column c.
        m_fieldIndex.push_back(f);
    }
}

void DatasetTableModel::setColumns(const std::vector<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // From now on, resets rebind these columns instead of replacing them with the defaults.
    m_explicitColumns = true;
    rebindColumns();
    endResetModel();
}

void DatasetTableModel::rebindColumns()
{
    // Field positions change when a query is reopened with another text.
    m_fieldIndex.clear();
    for (const auto& c : m_columns)
        m_fieldIndex.push_back(m_ds ? m_ds->fieldIndex(c.field) : -1);
}

int DatasetTableModel::fieldOf(int column) const
{
    // Out-of-range columns give -1, the same as an unbound column.
    return (column >= 0 && column < static_cast<int>(m_fieldIndex.size())) ? m_fieldIndex[static_cast<size_t>(column)] : -1;
}

void DatasetTableModel::setCellHook(std::function<void(const Dataset&, int, int, CellStyle&)> hook)
{
    m_cellHook = std::move(hook);
}

void DatasetTableModel::setFooter(int column, std::function<QString(const Dataset&)> fn)
{
    // A later call for the same column replaces the earlier function.
    m_footers[column] = std::move(fn);
    emit footersChanged();
}

QString DatasetTableModel::footerText(int column) const
{
    const auto it = m_footers.find(column);
    // Columns without a footer and an inactive or deleted dataset give empty text, which
    // layoutFooter hides.
    if (it == m_footers.end() || !m_ds || !m_ds->isActive())
        return {};
    return it->second(*m_ds);
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_ds) ? 0 : m_ds->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString DatasetTableModel::displayText(const QVariant& value, int decimals)
{
    // Null and invalid values show as empty text.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dates::format(value.toDate());
    case QMetaType::QDateTime:
        return dates::format(value.toDateTime().date());
    case QMetaType::Double: {
        const double d = value.toDouble();
        // With decimals 2, 1234.5 becomes "1234,50"; with -1 it uses up to 15 significant digits,
        // so 0.1 gives "0,1". The point is then replaced by a comma.
        QString s = decimals >= 0 ? QString::number(d, 'f', decimals) : QString::number(d, 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::Bool:
        // These two words are for text use; grid cells show Bool values as check boxes, because
        // DisplayRole returns nothing for them.
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    default:
        return value.toString();
    }
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds)
        return {};
    const int f = fieldOf(index.column());
    if (f < 0)
        return {};
    const QVariant v = m_ds->value(index.row(), f);
    const auto& col = m_columns[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        // A Bool value has no text in a cell; CheckStateRole draws it instead.
        if (v.typeId() == QMetaType::Bool)
            return {};
        // The hook is called anew, with a fresh CellStyle, for each role asked; its text replaces
        // the formatted value.
        if (m_cellHook) {
            CellStyle style;
            m_cellHook(*m_ds, index.row(), index.column(), style);
            if (style.text)
                return *style.text;
        }
        return displayText(v, col.decimals);
    case Qt::EditRole:
        // A date is edited as its formatted text, which setData reads back through parseTyped.
        if (v.typeId() == QMetaType::QDate)
            return dates::format(v.toDate());
        return v;
    case Qt::CheckStateRole:
        // The check state follows the field's declared type, so a null value in a Bool field shows
        // unchecked.
        if (m_ds->field(f).type == Dataset::ValueType::Bool)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Numbers are right-aligned; other values use the view's default alignment.
        if (db::isNumber(v))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ValueRole:
        return v;
    case FieldIndexRole:
        return f;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_cellHook)
            return {};
        CellStyle style;
        m_cellHook(*m_ds, index.row(), index.column(), style);
        if (role == Qt::BackgroundRole && style.background)
            return *style.background;
        if (role == Qt::ForegroundRole && style.foreground)
            return *style.foreground;
        // Bold is applied to a default QFont, so a hook's false still returns a font, a non-bold
        // default one.
        if (role == Qt::FontRole && style.bold) {
            QFont font;
            font.setBold(*style.bold);
            return font;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Vertical headers show row numbers counted from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    const auto& c = m_columns[static_cast<size_t>(section)];
    // An empty title shows the field name.
    return c.title.isEmpty() ? c.field : c.title;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_ds)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int f = fieldOf(index.column());
    // A cell is editable only when it is bound to a field, its column is not read-only and the
    // dataset allows editing the field; only then does a Bool field become checkable.
    if (f >= 0 && !m_columns[static_cast<size_t>(index.column())].readOnly && m_ds->isFieldEditable(f)) {
        fl |= Qt::ItemIsEditable;
        if (m_ds->field(f).type == Dataset::ValueType::Bool)
            fl |= Qt::ItemIsUserCheckable;
    }
    return fl;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags test applies to every caller, so setData from code on a read-only cell fails too.
    if (!index.isValid() || !m_ds || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = fieldOf(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = (value.toInt() == Qt::Checked);
    else if (role != Qt::EditRole)
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Typed text is read the one way every widget and command reads it; the message names the
        // column by its title.
        const QString title = headerData(index.column(), Qt::Horizontal).toString().simplified();
        const db::TypedInput typed = db::parseTyped(v.toString(), typedDeclType(*m_ds, f), title);
        if (!typed.ok) {
            // A parse failure is reported to the user and the stored value is left as it was.
            messengerFor(m_ds, nullptr).error(typed.message);
            return false;
        }
        v = typed.value;
    }
    try {
        // As in the delegate, the dataset must be on the edited row before setValue; a refused
        // move fails the edit.
        if (index.row() != m_ds->currentRow() && !m_ds->moveTo(index.row()))
            return false;
        return m_ds->setValue(f, v);
    } catch (const db::DbError& e) {
        messengerFor(m_ds, nullptr).error(e.message());
        return false;
    }
}

} // namespace orv::gui
