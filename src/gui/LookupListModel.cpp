/*
 * Presents a dataset's rows as a list model, shifted down by one behind an empty first row, and
 * keeps a lazily built key-to-row hash for finding a record's row. The constructor forwards the
 * dataset's reset, insert, remove and change signals as model signals at row+1 and marks the hash
 * stale on each. shared() finds or creates the one model for a pair of field names as a child of
 * the dataset. Field positions are looked up in bindFields() only once the dataset is loaded, and
 * again on each reset.
 */
#include "gui/LookupListModel.h"

#include "common/PersonChoice.h"

namespace orv::gui {

using db::Dataset;

LookupListModel* LookupListModel::shared(Dataset* list, const QString& keyField, const QString& textField, bool read)
{
    if (!list)
        return nullptr;
    // Asking for the record count reads the list now; the count itself is not used.
    if (read && list->isActive())
        list->recordCount();
    // Field names are upper-cased in the object name, so "adi" and "ADI" share one model.
    const QString name = QStringLiteral("lookup:%1:%2").arg(keyField.toUpper(), textField.toUpper());
    if (auto* m = list->findChild<LookupListModel*>(name, Qt::FindDirectChildrenOnly))
        return m;
    // The constructor makes the dataset the model's QObject parent, which is what lets findChild
    // above return it next time.
    auto* m = new LookupListModel(list, keyField, textField);
    m->setObjectName(name);
    return m;
}

LookupListModel::LookupListModel(Dataset* list, const QString& keyField, const QString& textField)
    : QAbstractListModel(list), m_list(list), m_keyName(keyField), m_textName(textField)
{
    bindFields();
    const auto stale = [this] { m_indexed = false; };
    connect(list, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(list, &Dataset::reset, this, [this] {
        bindFields();
        m_indexed = false;
        endResetModel();
    });
    // Model row 0 is the empty choice, so dataset row r is model row r+1 in every range.
    connect(list, &Dataset::aboutToInsertRow, this, [this](int row) { beginInsertRows({}, row + 1, row + 1); });
    connect(list, &Dataset::rowInserted, this, [this, stale](int) {
        stale();
        endInsertRows();
    });
    connect(list, &Dataset::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row + 1, row + 1); });
    connect(list, &Dataset::rowRemoved, this, [this, stale](int) {
        stale();
        endRemoveRows();
    });
    connect(list, &Dataset::rowChanged, this, [this, stale](int row) {
        stale();
        // A row outside the dataset's range, such as -1, sends no dataChanged.
        if (row >= 0 && row + 1 < rowCount())
            emit dataChanged(index(row + 1), index(row + 1));
    });
    connect(list, &Dataset::lookupsChanged, this, [this] {
        // A lookup change can alter the shown text of any row, so every row after the empty choice
        // is reported.
        if (m_list && m_list->isLoaded() && rowCount() > 1)
            emit dataChanged(index(1), index(rowCount() - 1));
    });
}

void LookupListModel::bindFields()
{
    // A list not read yet is bound when it is read (its reset), not read for the binding.
    if (m_list && !m_list->isLoaded()) {
        // With every position at -1, data() and keyAt() give empty values until the reset after
        // reading rebinds them.
        m_key = m_text = m_name = m_father = m_tc = -1;
        return;
    }
    m_key = m_list ? m_list->fieldIndex(m_keyName) : -1;
    m_text = m_list ? m_list->fieldIndex(m_textName) : -1;
    // The person columns are looked up by fixed names; a list missing any of them shows its text
    // field under ChoiceTextRole.
    m_name = m_list ? m_list->fieldIndex(QStringLiteral("ADSOYAD")) : -1;
    m_father = m_list ? m_list->fieldIndex(QStringLiteral("BABAAD")) : -1;
    m_tc = m_list ? m_list->fieldIndex(QStringLiteral("TC_KIMLIK_NO")) : -1;
}

int LookupListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // An inactive or absent list still has the empty row, so the count is never below 1.
    return 1 + ((m_list && m_list->isActive()) ? m_list->recordCount() : 0);
}

QVariant LookupListModel::data(const QModelIndex& index, int role) const
{
    // Row 0 and rows past the end give an invalid QVariant for every role.
    if (!index.isValid() || index.row() == 0 || !m_list || index.row() >= rowCount())
        return {};
    const int row = index.row() - 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_text >= 0 ? m_list->value(row, m_text).toString() : QString();
    case Qt::UserRole:
        return m_key >= 0 ? m_list->value(row, m_key).toString() : QString();
    case ChoiceTextRole:
        if (m_name >= 0 && m_father >= 0 && m_tc >= 0)
            return personChoiceText(m_list->value(row, m_name).toString(), m_list->value(row, m_father).toString(),
                                    m_list->value(row, m_tc).toString());
        return m_text >= 0 ? m_list->value(row, m_text).toString() : QString();
    default:
        return {};
    }
}

QVariant LookupListModel::keyAt(int row) const
{
    if (row <= 0 || row >= rowCount() || m_key < 0)
        return {};
    return m_list->value(row - 1, m_key);
}

int LookupListModel::rowOf(const QVariant& key) const
{
    if (key.isNull() || !key.isValid() || !m_list || !m_list->isActive() || m_key < 0)
        return 0;
    // The hash is filled from the bottom up so that an earlier row overwrites a later one with the
    // same key. For example, a key at dataset rows 2 and 5 is stored as 6 and then replaced by 3.
    if (!m_indexed) {
        m_index.clear();
        const int n = m_list->recordCount();
        m_index.reserve(n);
        // The first row of a repeated key wins, as a search from the top would find it.
        for (int r = n - 1; r >= 0; --r)
            m_index.insert(m_list->value(r, m_key).toString(), r + 1);
        m_indexed = true;
    }
    // Keys are compared as text, so an integer key 7 finds a row holding "7"; an unknown key gives
    // 0.
    return m_index.value(key.toString(), 0);
}

} // namespace orv::gui
