/*
 * Holds the rows of one table, view or SQL query in memory and moves a cursor over them, with Qt
 * signals so views and other datasets follow changes. open() prepares a statement with
 * prepareSelect() and loads rows with loadRows(). For a keyed stored table, loadRows() may read
 * only keys and order columns and fetch the rest per row or in one later pass. The visible m_view
 * is then built by applySortAndFilter(), and navigation moves m_current within it. Fields are the
 * statement's columns followed by added lookup and calculated fields. A master link reloads the
 * rows whenever the master's current link value changes.
 */
#include "db/Dataset.h"

#include "db/DatasetInternal.h"
#include "db/Schema.h"

#include "common/Dates.h"
#include "common/TurkishText.h"
#include "db/Connection.h"
#include "db/DatasetText.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace orv::db {

namespace {

// The alias the select gives rowid for a stored table without a single-column key. Fields with
// this name are hidden and typed Integer, and keyFieldIndex() falls back to it.
const QString kRowIdField = QStringLiteral("__ROWID");

// A row's stored values from a statement over every column (nulls when there is none), its key
// kept as it was held.
QVariantList wholeRow(const std::vector<Dataset::Field>& fields, int width, int key, const QVariant& id, Statement* st)
{
    QVariantList values;
    values.reserve(width);
    // The key column gets the key exactly as the row held it. Other columns come typed from the
    // statement, or null when st is null because the row has gone from the table.
    for (int i = 0; i < width; ++i)
        values.append(i == key ? id : st ? Dataset::toFieldType(st->value(i), fields[static_cast<size_t>(i)].type) : QVariant());
    return values;
}

} // namespace

using schema::quoted;

Dataset::Dataset(Connection& connection, const QString& name, QObject* parent)
    : QObject(parent), m_conn(&connection), m_name(name)
{
    // The dataset's name doubles as its QObject name.
    setObjectName(name);
}

Dataset::~Dataset() = default;

// ---------------------------------------------------------------- configuration

void Dataset::setTableName(const QString& table)
{
    // A table and SQL text exclude each other: setting one clears the other.
    m_table = table;
    m_sql.clear();
}

void Dataset::setSql(const QString& sql)
{
    m_sql = sql;
    m_table.clear();
}

bool Dataset::isReadOnly() const
{
    // Read-only when flagged, when it is a query, or when no key field resolves. Stored tables
    // without a key get __ROWID, so in practice this last case is a view with no chosen key.
    return m_readOnly || isQuery() || keyFieldIndex() < 0;
}

QString Dataset::keyField() const
{
    const int k = keyFieldIndex();
    return k >= 0 ? m_fields[static_cast<size_t>(k)].name : QString();
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // One leading ':', '@' or '$' is stripped and the rest upper-cased, so ":prm", "@PRM" and
    // "prm" all fill the same entry. loadRows() looks names up in this same form.
    QString n = name;
    if (n.startsWith(QLatin1Char(':')) || n.startsWith(QLatin1Char('@')) || n.startsWith(QLatin1Char('$')))
        n.remove(0, 1);
    m_params.insert(n.toUpper(), value);
    // Answers cached by lookUpUnread() were read with the old parameter values, so they are
    // dropped.
    m_keyLookups.clear();
}

void Dataset::clearParams()
{
    m_params.clear();
    m_keyLookups.clear();
}

QVariant Dataset::param(const QString& name) const
{
    QString n = name;
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return m_params.value(n.toUpper());
}

void Dataset::setMasterLink(Dataset* master, const QString& detailField, const QString& masterField)
{
    // Only signal connections to the previous master are removed here.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_detailField = detailField;
    m_masterField = masterField;
    // Dropping the statement makes the next open or master change rebuild it with the link
    // condition on :__LINK.
    m_select.reset();
    if (m_master) {
        // Being listed in m_details lets the master's detailsToBrowse() post this dataset's
        // pending edit before the master moves.
        m_master->m_details.push_back(this);
        connect(m_master, &Dataset::currentChanged, this, [this] { onMasterChanged(); });
        // A reloaded master reloads its details even when its current row kept its key.
        connect(m_master, &Dataset::reset, this, [this] { onMasterChanged(true); });
        // A change posted to the master's current row may have altered the link field, so it is
        // checked; changes during the master's own edit are skipped.
        connect(m_master, &Dataset::rowChanged, this, [this](int row) {
            if (row == m_master->currentRow() && m_master->state() == DatasetState::Browse)
                onMasterChanged();
        });
        // A master that closes yields a null link, which empties this dataset.
        connect(m_master, &Dataset::stateChanged, this, [this](DatasetState) { onMasterChanged(); });
    }
}

void Dataset::setIndexFieldNames(const QString& fields)
{
    // Stored even when not loaded, so it applies at the next load.
    m_indexFieldNames = fields;
    if (!isLoaded())
        return;
    checkBrowseMode();
    // The current row is remembered by its pointer so the cursor stays on the same row after
    // re-sorting. If that row is filtered out, the cursor moves to the first row, or to -1 when
    // the view is empty.
    const RowPtr current = (m_current >= 0) ? m_view[static_cast<size_t>(m_current)] : nullptr;
    emit aboutToReset();
    applySortAndFilter();
    const auto it = std::find(m_view.begin(), m_view.end(), current);
    m_current = (it != m_view.end()) ? static_cast<int>(it - m_view.begin()) : (m_view.empty() ? -1 : 0);
    emit reset();
    emit currentChanged(m_current);
}

void Dataset::setFilter(RowPredicate predicate)
{
    m_filter = std::move(predicate);
    if (!isLoaded())
        return;
    checkBrowseMode();
    emit aboutToReset();
    applySortAndFilter();
    // Unlike a new order, a new filter always puts the cursor back on the first row.
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit reset();
    emit currentChanged(m_current);
    afterScroll(*this);
}

void Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* lookup,
                             const QString& lookupKeyField, const QString& lookupResultField)
{
    Field f;
    f.name = name;
    f.kind = FieldKind::Lookup;
    f.type = ValueType::Text;
    f.keyField = keyField;
    f.lookupDataset = lookup;
    f.lookupKeyField = lookupKeyField;
    f.lookupResultField = lookupResultField;
    // Kept in m_extraFields so buildFields() adds it again on every open. When loaded, it is added
    // at once with its key index and a cache slot.
    m_extraFields.push_back(f);
    if (isLoaded()) {
        m_fields.push_back(f);
        m_fields.back().keyIndex = fieldIndex(keyField);
        m_lookupCache.resize(m_fields.size());
    }
    // The looked-up texts follow the lookup dataset: the cache is dropped on any change.
    const auto drop = [this] { dropLookupCaches(); };
    connect(lookup, &Dataset::reset, this, drop);
    connect(lookup, &Dataset::rowInserted, this, drop);
    connect(lookup, &Dataset::lookupsChanged, this, drop);
    connect(lookup, &Dataset::rowRemoved, this, drop);
    // Each setValue() during an edit of the lookup dataset emits rowChanged. Those are ignored,
    // and only a change seen in Browse drops the caches.
    connect(lookup, &Dataset::rowChanged, this, [this, lookup](int) {
        if (lookup->state() == DatasetState::Browse)
            dropLookupCaches();
    });
}

void Dataset::dropLookupCaches()
{
    // Empty slots make lookupMap() refill each one on next use. lookupsChanged tells views and
    // datasets that look up in this one to read again.
    for (auto& c : m_lookupCache)
        c.reset();
    emit lookupsChanged();
}

void Dataset::addCalculatedField(const QString& name, CalcFn fn, ValueType type)
{
    Field f;
    f.name = name;
    f.kind = FieldKind::Calculated;
    f.type = type;
    f.calc = std::move(fn);
    m_extraFields.push_back(f);
    if (isLoaded()) {
        m_fields.push_back(f);
        // The cache is indexed by field position, so it grows with m_fields even for a calculated
        // field that never caches anything.
        m_lookupCache.resize(m_fields.size());
    }
}

// ---------------------------------------------------------------- types

Dataset::ValueType Dataset::typeFromDecl(const QString& declType)
{
    // Names are trimmed and upper-cased before matching. An empty declared type, as for an
    // expression column of a query, gives Other, which toFieldType() passes through unchanged.
    const QString t = declType.trimmed().toUpper();
    if (t.isEmpty())
        return ValueType::Other;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN") ||
        t == QLatin1String("LOGICAL") || t == QLatin1String("BOOL"))
        return ValueType::Bool;
    if (t == QLatin1String("DATE"))
        return ValueType::Date;
    if (t.startsWith(QLatin1String("DATETIME")) || t == QLatin1String("TIMESTAMP"))
        return ValueType::Date; // the program shows days; a time part, where stored, is kept as text
    // The named boolean, date and binary types are tested first, so for example BIT is Bool before
    // the integer test can claim it.
    if (Connection::isIntegerType(t))
        return ValueType::Integer;
    if (Connection::isFloatType(t))
        return ValueType::Double;
    if (t == QLatin1String("BLOB") || t == QLatin1String("LONGBINARY") || t == QLatin1String("BINARY"))
        return ValueType::Blob;
    // Anything else, such as VARCHAR(50), is Text.
    return ValueType::Text;
}

QVariant Dataset::toFieldType(const QVariant& stored, ValueType type)
{
    // Null or invalid input stays null whatever the target type.
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    switch (type) {
    case ValueType::Integer:
        if (stored.typeId() == QMetaType::LongLong)
            return stored;
        return stored.toLongLong();
    case ValueType::Double:
        if (stored.typeId() == QMetaType::Double)
            return stored;
        return stored.toDouble();
    case ValueType::Bool:
        // Text is trimmed and lower-cased first: " TRUE ", "1", "-1" and "evet" give true, and any
        // other text gives false. Non-text values are true when their integer value is non-zero.
        if (stored.typeId() == QMetaType::QString) {
            const QString s = stored.toString().trimmed().toLower();
            return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("-1") ||
                   s == QLatin1String("evet");
        }
        return stored.toLongLong() != 0;
    case ValueType::Date: {
        // A stored value that does not give a valid date becomes null rather than an invalid
        // QDate.
        const QDate d = dates::fromStored(stored);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ValueType::DateTime:
        // Parsed as ISO text; any other format gives an invalid QDateTime.
        return QDateTime::fromString(stored.toString(), Qt::ISODate);
    case ValueType::Text:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        return stored.toString();
    default:
        return stored;
    }
}

// ---------------------------------------------------------------- open / close

void Dataset::prepareSelect()
{
    QString sql;
    if (!isQuery()) {
        // The name is looked up as a table first and only then as a view. If it is neither, a
        // DbError is thrown.
        const auto stored = m_conn->findTable(m_table);
        const auto view = stored ? std::nullopt : m_conn->findView(m_table);
        if (!stored && !view)
            throw DbError(QStringLiteral("Tablo bulunamadı: %1").arg(m_table));
        const QString table = stored ? *stored : *view;
        const auto cols = m_conn->columns(table);
        QStringList names;
        // pkCount counts primary-key columns, so composite and missing keys can be told from a
        // single-column key.
        int pkCount = 0;
        QString pk;
        for (const auto& c : cols) {
            names << quoted(c.name);
            if (c.primaryKey) {
                ++pkCount;
                pk = c.name;
            }
        }
        // A table without a single-column key is still editable through its row id.
        const bool useRowId = stored && pkCount != 1 && m_keyField.isEmpty();
        if (useRowId)
            names << QStringLiteral("rowid AS ") + kRowIdField;
        // A single primary-key column becomes the key field unless one was already chosen.
        if (m_keyField.isEmpty() && pkCount == 1)
            m_keyField = pk;
        sql = QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + quoted(table);
        if (m_master)
            sql += QStringLiteral(" WHERE ") + quoted(m_detailField) + QStringLiteral(" = :__LINK");
        // Stored tables load in key or rowid order, so repeated loads come back in the same order;
        // views use the engine's order.
        if (stored)
            sql += QStringLiteral(" ORDER BY ") + (pkCount == 1 ? quoted(pk) : QStringLiteral("rowid"));
        // Kept for readWholeRows() and lookUpUnread(), which read the whole table with this same
        // column list.
        m_tableSelect = sql;
        // Reading rows key by key needs a stored table whose chosen key is its single primary key
        // and no master. An empty m_storedTable stops loadKeyRows() from trying.
        const bool byKey = stored && pkCount == 1 && !m_master && m_keyField.compare(pk, Qt::CaseInsensitive) == 0;
        m_storedTable = byKey ? table : QString();
        // Uses the same column list as the table select, so column positions match each field's
        // storeIndex when readRow() fills a row.
        m_rowSelectSql = byKey ? QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                     quoted(table) + QStringLiteral(" WHERE ") + quoted(pk) + QStringLiteral(" = ?")
                               : QString();
    } else {
        m_storedTable.clear();
        m_rowSelectSql.clear();
        // The query text is used as is. When a master is set and the text has no :__LINK of its
        // own, it is wrapped as a subquery filtered on the detail field.
        sql = m_sql;
        // A query may place the link parameter itself (where a filter outside would not reach).
        if (m_master && !m_sql.contains(QLatin1String(":__LINK")))
            sql = QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") WHERE ") + quoted(m_detailField) +
                  QStringLiteral(" = :__LINK");
    }
    // Compiling happens here, so an unknown table, column or bad SQL throws now.
    m_select = std::make_unique<Statement>(*m_conn, sql);
}

void Dataset::buildFields(Statement& st)
{
    // Statement columns come first, so field indexes below m_storeWidth are stored columns; the
    // added lookup and calculated fields follow.
    m_fields.clear();
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        Field f;
        f.name = st.columnName(i);
        f.declType = st.columnDeclType(i);
        f.type = typeFromDecl(f.declType);
        f.storeIndex = i;
        f.hidden = (f.name == kRowIdField);
        if (f.hidden)
            f.type = ValueType::Integer;
        m_fields.push_back(f);
    }
    m_storeWidth = n;
    for (const auto& f : m_extraFields)
        m_fields.push_back(f);
    for (auto& f : m_fields)
        if (f.kind == FieldKind::Lookup)
            f.keyIndex = fieldIndex(f.keyField);
    // Every cache slot starts empty for the new field list.
    m_lookupCache.clear();
    m_lookupCache.resize(m_fields.size());
}

// The keys and order columns of every row; false when the rows are to be read whole.
bool Dataset::loadKeyRows()
{
    // These defaults mean every column is read: an empty m_columnsRead makes columnRead() true for
    // all fields. Key-only loading needs m_rowsWhenUsed, a keyed stored table (see prepareSelect)
    // and no filter.
    m_allInKeyOrder = true;
    m_rowsInReadOrder = false;
    m_columnsRead.clear();
    m_rowSelect.reset();
    if (!m_rowsWhenUsed || m_storedTable.isEmpty() || m_filter)
        return false;
    Statement& full = *m_select;
    full.reset();
    // open() clears m_fields, so on first open they are built from the statement's columns without
    // stepping it.
    if (m_fields.empty())
        buildFields(full); // the columns come from the statement, unstepped
    const int key = keyFieldIndex();
    if (key < 0 || m_fields[static_cast<size_t>(key)].storeIndex < 0)
        return false;
    const int keyColumn = m_fields[static_cast<size_t>(key)].storeIndex;
    // The key is at position 0 of this read, which is why sqlite3_column_int64(h, 0) below reads
    // the key.
    std::vector<int> columns{keyColumn};
    // Rows read in the order of numeric order columns (the parcels' block and parcel numbers,
    // through their index) come sorted already, ties in key order as a stable sort leaves them.
    QStringList order;
    struct OrderColumn {
        int position; // in the statement below
        bool desc;
        bool integer; // a whole-number column (a fraction in it is read as a whole number)
    };
    std::vector<OrderColumn> orderColumns;
    bool numeric = true;
    // Each part is "NAME" or "NAME DESC", separated by commas or semicolons.
    for (const QString& part : m_indexFieldNames.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int f = words.isEmpty() ? -1 : fieldIndex(words.first());
        if (f < 0 || m_fields[static_cast<size_t>(f)].storeIndex < 0)
            return false; // an order on a looked-up or unknown field: read whole (and refused there)
        const Field& field = m_fields[static_cast<size_t>(f)];
        // Stays true only while every order field is Integer or Double.
        numeric = numeric && (field.type == ValueType::Integer || field.type == ValueType::Double);
        const bool desc = words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        order << quoted(field.name) + (desc ? QStringLiteral(" DESC") : QString());
        // A column named twice, or the key used as an order field, is read only once; orderColumns
        // points at its position.
        auto at = std::find(columns.begin(), columns.end(), field.storeIndex);
        if (at == columns.end())
            at = columns.insert(columns.end(), field.storeIndex);
        orderColumns.push_back({static_cast<int>(at - columns.begin()), desc, field.type == ValueType::Integer});
    }
    QStringList names;
    for (int c : columns)
        names << quoted(m_fields[static_cast<size_t>(c)].name);
    // With any non-numeric order field the engine orders by key alone, and the rows are left for
    // the in-memory sort.
    if (!numeric)
        order.clear();
    // The key is always the final tie-breaker.
    order << names.first();
    // Example: index "ADA;PARSEL" on Integer fields orders by ADA, PARSEL, then the key, so this
    // is false. A text index such as "AD" leaves only the key, so this is true.
    m_allInKeyOrder = order.size() == 1;
    // Records which index the rows were read for.
    m_readOrder = m_indexFieldNames;
    Statement st(*m_conn, QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                              quoted(m_storedTable) + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')));
    m_rowSelect = std::make_unique<Statement>(*m_conn, m_rowSelectSql);
    // m_columnsRead marks the store columns that partial rows hold. m_heldAt maps each store
    // column to its position in a partial row, or -1 if it is not held.
    m_columnsRead.assign(static_cast<size_t>(m_storeWidth), false);
    m_heldAt.assign(static_cast<size_t>(m_storeWidth), -1);
    for (size_t i = 0; i < columns.size(); ++i) {
        m_columnsRead[static_cast<size_t>(columns[i])] = true;
        m_heldAt[static_cast<size_t>(columns[i])] = static_cast<int>(i);
    }
    m_all.clear();
    // The order the engine gave is the one the sort would give when every order value is a number
    // or null (nulls first, numbers by value, ties in key order): checked here on the raw values,
    // so that the rows need no sort keys of their own.
    m_rowsInReadOrder = numeric && !orderColumns.empty();
    // Each pair is (not null, value). Pair comparison puts false before true, so nulls sort first,
    // as the order check above describes.
    std::vector<std::pair<bool, double>> previous(orderColumns.size()), current(orderColumns.size());
    qint64 previousKey = 0;
    bool first = true;
    sqlite3_stmt* h = st.handle();
    while (st.step()) {
        auto row = std::make_shared<Row>();
        row->values.reserve(static_cast<qsizetype>(columns.size()));
        row->partial = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            const int pos = static_cast<int>(i);
            const ValueType type = m_fields[static_cast<size_t>(columns[i])].type;
            // Integer cells are read straight as int64; anything else goes through toFieldType().
            if (type == ValueType::Integer && sqlite3_column_type(h, pos) == SQLITE_INTEGER)
                row->values.append(QVariant(static_cast<qlonglong>(sqlite3_column_int64(h, pos))));
            else
                row->values.append(toFieldType(st.value(pos), type));
        }
        if (m_rowsInReadOrder) {
            for (size_t k = 0; k < orderColumns.size(); ++k) {
                const int pos = orderColumns[k].position;
                const int t = sqlite3_column_type(h, pos);
                // A text or blob order value, or a fraction in an Integer column, means the
                // engine's order may differ from the in-memory sort. The flag then stays false for
                // the rest of the load.
                if (t != SQLITE_NULL && t != SQLITE_INTEGER && (t != SQLITE_FLOAT || orderColumns[k].integer))
                    m_rowsInReadOrder = false;
                current[k] = {t != SQLITE_NULL, t == SQLITE_NULL ? 0.0 : sqlite3_column_double(h, pos)};
            }
            const qint64 id = sqlite3_column_int64(h, 0);
            if (!first && m_rowsInReadOrder) {
                int c = 0;
                for (size_t k = 0; k < orderColumns.size() && c == 0; ++k) {
                    // Columns are compared left to right until one differs, with DESC flipping the
                    // sign.
                    c = previous[k] < current[k] ? -1 : (current[k] < previous[k] ? 1 : 0);
                    if (orderColumns[k].desc)
                        c = -c;
                }
                // Example: previous (1, 5) with key 10, current (1, 5) with key 8 gives c = 0 and
                // 10 ≥ 8, so the rows are not in read order.
                if (c > 0 || (c == 0 && previousKey >= id))
                    m_rowsInReadOrder = false;
            }
            previous.swap(current);
            previousKey = id;
            first = false;
        }
        m_all.push_back(std::move(row));
    }
    return true;
}

const QVariant& Dataset::heldValue(const Row& row, int column) const
{
    // A partial row holds only the columns read with the keys, at the positions in m_heldAt. The
    // column asked for must be one of them.
    return row.partial ? row.values[m_heldAt[static_cast<size_t>(column)]] : row.values[column];
}

// The rest of one row, by its key. A row gone from the table meanwhile keeps its key alone.
void Dataset::readRow(const RowPtr& row) const
{
    // Whole rows need nothing. m_rowSelect exists whenever partial rows do, having been set up by
    // loadKeyRows().
    if (!row->partial)
        return;
    const int key = m_fields[static_cast<size_t>(keyFieldIndex())].storeIndex;
    const QVariant id = heldValue(*row, key);
    Statement& st = *m_rowSelect;
    st.reset();
    st.bind(1, id);
    // When no row comes back because the row was deleted meanwhile, the row keeps its key and
    // nulls elsewhere.
    QVariantList values = wholeRow(m_fields, m_storeWidth, key, id, st.step() ? &st : nullptr);
    // Reset again so the statement is not left mid-step before the next row is bound.
    st.reset();
    row->values = std::move(values);
    row->partial = false;
}

// Every row still holding its key alone is read, in one pass over the table.
void Dataset::readWholeRows() const
{
    // An empty m_columnsRead means every row is already whole.
    if (m_columnsRead.empty())
        return;
    const int key = m_fields[static_cast<size_t>(keyFieldIndex())].storeIndex;
    // Keys are matched through keyText(), so 5 and 5.0 both become "5" and meet.
    QHash<QString, RowPtr> partial;
    for (const RowPtr& r : m_all)
        if (r->partial)
            partial.insert(keyText(heldValue(*r, key)), r);
    const auto whole = [this, key](Row& r, Statement* st) {
        r.values = wholeRow(m_fields, m_storeWidth, key, heldValue(r, key), st);
        r.partial = false;
    };
    if (!partial.isEmpty()) {
        // One pass over the table replaces a query per row.
        Statement st(*m_conn, m_tableSelect);
        while (st.step()) {
            const auto it = partial.constFind(keyText(toFieldType(st.value(key), m_fields[static_cast<size_t>(key)].type)));
            // A key already filled, for example one repeated in the table, is not filled twice.
            if (it != partial.constEnd() && (*it)->partial)
                whole(**it, &st);
        }
        for (const RowPtr& r : std::as_const(partial))
            if (r->partial)
                whole(*r, nullptr); // gone from the table meanwhile: its key alone
    }
    // From here every row is whole, so columnRead() is true for every field and the per-row
    // statement is no longer needed.
    m_columnsRead.clear();
    m_rowSelect.reset();
}

bool Dataset::columnRead(int field) const
{
    // Lookup and calculated fields have no store column, so while rows are partial they count as
    // not read.
    const int c = m_fields[static_cast<size_t>(field)].storeIndex;
    return m_columnsRead.empty() || (c >= 0 && m_columnsRead[static_cast<size_t>(c)]);
}

void Dataset::loadRows()
{
    // Key-only loading has already filled m_all.
    if (loadKeyRows())
        return;
    Statement& st = *m_select;
    st.reset();
    // Bindings are cleared, then each named parameter is bound: :__LINK to the master's value,
    // others from m_params by name without the leading character, upper-cased. Positional
    // parameters stay null.
    st.clearBindings();
    const int pc = st.parameterCount();
    for (int i = 1; i <= pc; ++i) {
        const QString pname = st.parameterName(i);
        if (pname == QLatin1String(":__LINK"))
            st.bind(i, m_linkValue);
        else if (!pname.isEmpty())
            st.bind(i, m_params.value(pname.mid(1).toUpper()));
    }
    m_all.clear();
    // Fields kept from an earlier load are reused; on first load they are built from the first
    // stepped row.
    bool typed = !m_fields.empty();
    std::vector<ValueType> types;
    while (st.step()) {
        if (!typed) {
            buildFields(st);
            typed = true;
        }
        // The column types are gathered once per load so each cell avoids a field lookup.
        if (types.empty()) {
            types.resize(static_cast<size_t>(m_storeWidth));
            for (int i = 0; i < m_storeWidth; ++i)
                types[static_cast<size_t>(i)] = m_fields[static_cast<size_t>(i)].type;
        }
        auto row = std::make_shared<Row>();
        row->values.reserve(m_storeWidth);
        for (int i = 0; i < m_storeWidth; ++i)
            row->values.append(toFieldType(st.value(i), types[static_cast<size_t>(i)]));
        m_all.push_back(std::move(row));
    }
    if (!typed)
        buildFields(st); // no rows: the columns still come from the statement
    // Reset after reading so the statement holds no read on the database.
    st.reset();
}

void Dataset::openOnUse()
{
    // Does nothing when already loaded or already waiting.
    if (isLoaded() || m_openOnUse)
        return;
    // A missing table or column shows now, as it would on open; the rows wait for the first use.
    prepareSelect();
    // The statement is dropped so nothing is held until first use; open() prepares it again.
    m_select.reset();
    m_openOnUse = true;
    // Whatever was looked up in it while closed is looked up again.
    emit lookupsChanged();
}

void Dataset::openOnFirstUse()
{
    // Used for opening implicitly, so a database error becomes a warning and the dataset stays
    // closed.
    try {
        open();
    } catch (const DbError& e) {
        qWarning("%s: %s", qPrintable(m_name), qPrintable(e.message()));
    }
}

void Dataset::open()
{
    // Cleared before the loaded check, so calling open() on a loaded dataset still ends a deferred
    // open and drops cached key lookups.
    m_openOnUse = false;
    m_keyLookups.clear();
    if (isLoaded())
        return;
    beforeOpen(*this);
    // The link comes from the master's current row. An inactive master gives a null link, and `=
    // NULL` matches no row, so the detail opens empty.
    if (m_master)
        m_linkValue = m_master->isActive() ? m_master->value(m_masterField) : QVariant();
    prepareSelect();
    // Cleared so loadRows() rebuilds the fields from this statement.
    m_fields.clear();
    emit aboutToReset();
    try {
        loadRows();
        applySortAndFilter();
    } catch (...) {
        // On any failure the dataset is left closed and empty. reset is emitted to pair with
        // aboutToReset for views, and the error is rethrown.
        m_select.reset();
        m_rowSelect.reset();
        m_columnsRead.clear();
        m_all.clear();
        m_view.clear();
        m_fields.clear();
        emit reset();
        throw;
    }
    // The cursor starts on the first row, or -1 when empty. BOF is set, and EOF is set only when
    // there are no rows.
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    m_state = DatasetState::Browse;
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
    afterOpen(*this);
    afterScroll(*this);
}

void Dataset::close()
{
    // Closing also cancels a deferred open. lookupsChanged is emitted then, because lookUpUnread()
    // answers depended on it.
    const bool waiting = m_openOnUse;
    m_openOnUse = false;
    // Values looked up in it one key at a time are forgotten with it.
    m_keyLookups.clear();
    if (!isLoaded()) {
        if (waiting)
            emit lookupsChanged();
        return;
    }
    emit aboutToReset();
    m_editRow.reset();
    m_buffer.clear();
    m_all.clear();
    m_view.clear();
    m_select.reset();
    m_rowSelect.reset();
    m_columnsRead.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void Dataset::refresh()
{
    if (!isLoaded()) { // not read yet (or closed): its first read is fresh anyway
        // What was looked up in it one key at a time is looked up again.
        if (m_openOnUse && !m_keyLookups.empty()) {
            m_keyLookups.clear();
            emit lookupsChanged();
        }
        return;
    }
    // A pending edit is posted first; if posting is refused, nothing is reloaded.
    if (isEditing() && !checkBrowseMode())
        return;
    const int k = keyFieldIndex();
    // The current key is kept to find the same row after reloading. Failing that, the old position
    // is kept, clamped: a cursor at 7 with 5 rows left moves to 4.
    const QVariant key = (k >= 0 && m_current >= 0) ? value(m_current, k) : QVariant();
    const int oldRow = m_current;
    emit aboutToReset();
    loadRows();
    applySortAndFilter();
    int row = -1;
    if (k >= 0 && key.isValid())
        row = findRow({m_fields[static_cast<size_t>(k)].name}, {key});
    if (row < 0)
        row = std::min(oldRow, recordCount() - 1);
    if (row < 0 && !m_view.empty())
        row = 0;
    m_current = row;
    // BOF is set only when the cursor is on the first row, or when the view is empty.
    m_bof = m_current <= 0;
    m_eof = m_view.empty();
    emit reset();
    emit currentChanged(m_current);
    afterScroll(*this);
}

QString Dataset::selectSql() const
{
    // use() may carry out a deferred open so that the statement exists.
    use();
    return m_select ? m_select->sql() : QString();
}

int Dataset::execSql()
{
    // A probe statement is prepared only to read the parameter names in position order. Each value
    // comes from m_params, and a missing one is passed as an invalid QVariant.
    return m_conn->execute(m_sql, [this] {
        QVariantList values;
        Statement probe(*m_conn, m_sql);
        for (int i = 1; i <= probe.parameterCount(); ++i)
            values << m_params.value(probe.parameterName(i).mid(1).toUpper());
        return values;
    }());
}

// ---------------------------------------------------------------- navigation

void Dataset::setCurrent(int row, bool fireScroll)
{
    // No checks are made here; callers clamp the row and post edits first.
    m_current = row;
    emit currentChanged(m_current);
    if (fireScroll)
        afterScroll(*this);
}

bool Dataset::moveTo(int row)
{
    use();
    if (!isLoaded() || m_view.empty())
        return false;
    // Out-of-range rows are clamped: moveTo(99) with 5 rows goes to row 4.
    row = std::clamp(row, 0, recordCount() - 1);
    if (isEditing() && !checkBrowseMode())
        return false;
    // Details post their edits before the cursor moves; a refusal keeps the cursor where it is.
    if (row != m_current && !detailsToBrowse())
        return false;
    // BOF and EOF are cleared even when the row stays the same; first() and last() set them again
    // afterwards.
    m_bof = false;
    m_eof = false;
    if (row == m_current)
        return true;
    setCurrent(row, true);
    return true;
}

bool Dataset::first()
{
    const bool ok = moveTo(0);
    // Set after moveTo(), which cleared it.
    m_bof = true;
    m_eof = m_view.empty();
    return ok;
}

bool Dataset::last()
{
    const bool ok = moveTo(recordCount() - 1);
    // Set after moveTo(), which cleared it.
    m_eof = true;
    m_bof = m_view.empty();
    return ok;
}

bool Dataset::next()
{
    use();
    // At the last row, or on an empty view where m_current is -1, the cursor does not move: EOF is
    // set after a pending edit is posted.
    if (m_current >= recordCount() - 1) {
        if (isEditing() && !checkBrowseMode())
            return false;
        m_eof = true;
        return false;
    }
    return moveTo(m_current + 1);
}

bool Dataset::prior()
{
    use();
    // At the first row the cursor does not move: BOF is set after a pending edit is posted.
    if (m_current <= 0) {
        if (isEditing() && !checkBrowseMode())
            return false;
        m_bof = true;
        return false;
    }
    return moveTo(m_current - 1);
}

// ---------------------------------------------------------------- fields

int Dataset::fieldIndex(const QString& name) const
{
    // Names match case-insensitively and the first match wins; use() may open the dataset.
    use();
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QStringList Dataset::fieldNames(bool withHidden) const
{
    use();
    QStringList out;
    for (const auto& f : m_fields)
        if (withHidden || !f.hidden)
            out << f.name;
    return out;
}

int Dataset::keyFieldIndex() const
{
    // Without a chosen key field, the hidden __ROWID field is the key; -1 means neither exists.
    if (!m_keyField.isEmpty())
        return fieldIndex(m_keyField);
    return fieldIndex(kRowIdField);
}

bool Dataset::isFieldEditable(int field) const
{
    use();
    // Read-only datasets, out-of-range indexes, hidden fields and calculated fields cannot be
    // edited.
    if (isReadOnly() || field < 0 || field >= fieldCount())
        return false;
    const Field& f = m_fields[static_cast<size_t>(field)];
    if (f.hidden || f.kind == FieldKind::Calculated)
        return false;
    // A lookup field is editable when its key field exists, since setValue() writes the key found
    // for the chosen text.
    if (f.kind == FieldKind::Lookup)
        return fieldIndex(f.keyField) >= 0;
    return true;
}

QString Dataset::keyText(const QVariant& v)
{
    // Null keys give empty text. Whole doubles give integer text (5.0 → "5"), other doubles use up
    // to 15 significant digits (2.5 → "2.5"), and booleans give "1" or "0".
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qlonglong>(d)))
            return QString::number(static_cast<qlonglong>(d));
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QString)
        return turkish::toUpper(v.toString()); // texts match without regard to case, as the old engine did
    return v.toString();
}

const QHash<QString, QVariant>& Dataset::lookupMap(int field) const
{
    // Each lookup field has its own key→result map, built on first use and kept until
    // dropLookupCaches().
    const auto at = static_cast<size_t>(field);
    if (m_lookupCache[at])
        return *m_lookupCache[at];
    // Filled aside and stored at the end: a list read for the first time while this runs (the list
    // itself, or one its looked-up result reads through) drops the caches of those that use it.
    auto filled = std::make_unique<QHash<QString, QVariant>>();
    const Field& f = m_fields[at];
    const Dataset* ld = f.lookupDataset;
    if (ld && ld->isActive()) {
        const int kf = ld->fieldIndex(f.lookupKeyField);
        const int rf = ld->fieldIndex(f.lookupResultField);
        // Partial rows of the lookup dataset are made whole in one pass first, instead of being
        // read one row at a time below.
        ld->readWholeRows();
        if (kf >= 0 && rf >= 0) {
            // The result may itself be a looked-up or calculated field, so it is read by row.
            const bool plain = ld->m_fields[static_cast<size_t>(rf)].storeIndex >= 0;
            filled->reserve(ld->recordCount());
            for (int r = 0; r < ld->recordCount(); ++r) {
                const RowPtr& row = ld->m_view[static_cast<size_t>(r)];
                // Only rows in the lookup dataset's view, which is after its filter, are found.
                // For a repeated key the first row wins.
                const QString key = keyText(ld->storedValue(row, kf));
                if (!filled->contains(key))
                    filled->insert(key, plain ? ld->storedValue(row, rf) : ld->value(r, rf));
            }
        }
    }
    m_lookupCache[at] = std::move(filled);
    return *m_lookupCache[at];
}

bool Dataset::lookUpUnread(const QString& keyField, const QVariant& key, const QString& resultField, QVariant& result) const
{
    // Answers a lookup from a dataset whose read is deferred, without opening it. This works only
    // without a master or a filter, and only for whole-number keys.
    if (!m_openOnUse || m_master || m_filter)
        return false;
    qlonglong id = 0;
    switch (key.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        id = key.toLongLong();
        break;
    case QMetaType::Double: {
        const double d = key.toDouble();
        if (d != static_cast<double>(static_cast<qlonglong>(d)))
            return false;
        id = static_cast<qlonglong>(d);
        break;
    }
    case QMetaType::QString: { // a key as a combo box holds it: the number's own text alone
        bool ok = false;
        id = key.toString().toLongLong(&ok);
        // "12" is accepted, while "012" or "12.0" is refused because the number's own text
        // differs.
        if (!ok || QString::number(id) != key.toString())
            return false;
        break;
    }
    default:
        return false;
    }
    // An empty source means no select was ever prepared, so the lookup falls back to lookupMap().
    const QString& source = isQuery() ? m_sql : m_tableSelect;
    if (source.isEmpty())
        return false;
    // Added fields exist only in memory, not in the SQL.
    for (const Field& x : m_extraFields)
        if (x.name.compare(resultField, Qt::CaseInsensitive) == 0)
            return false;
    // One cached statement per key and result field pair; the cache key joins the two upper-cased
    // names with a newline.
    auto& kl = m_keyLookups[keyField.toUpper() + QLatin1Char('\n') + resultField.toUpper()];
    // The cached statement is rebuilt when the source text changes.
    if (!kl || kl->source != source) {
        kl = std::make_unique<KeyLookup>();
        kl->source = source;
        try {
            // LIMIT 2 is enough to tell one match from several.
            kl->statement = std::make_unique<Statement>(*m_conn, QStringLiteral("SELECT * FROM (") + source +
                                                                     QStringLiteral(") WHERE ") + quoted(keyField) +
                                                                     QStringLiteral(" = :__KEY LIMIT 2"));
            int keyColumn = -1;
            for (int i = 0; i < kl->statement->columnCount(); ++i) {
                const QString name = kl->statement->columnName(i);
                if (keyColumn < 0 && name.compare(keyField, Qt::CaseInsensitive) == 0)
                    keyColumn = i;
                if (kl->resultColumn < 0 && name.compare(resultField, Qt::CaseInsensitive) == 0)
                    kl->resultColumn = i;
            }
            // A pair is unusable when a column is missing or the key is not declared integer. It
            // then keeps falling back to lookupMap() until m_keyLookups is cleared.
            kl->unusable = keyColumn < 0 || kl->resultColumn < 0 ||
                           typeFromDecl(kl->statement->columnDeclType(keyColumn)) != ValueType::Integer;
            if (!kl->unusable)
                kl->resultType = typeFromDecl(kl->statement->columnDeclType(kl->resultColumn));
        } catch (const DbError&) {
            kl->unusable = true;
        }
    }
    if (kl->unusable)
        return false;
    // Answers are cached per key, misses included (as null), until the parameters change or the
    // dataset opens, closes or refreshes.
    if (const auto it = kl->found.constFind(id); it != kl->found.constEnd()) {
        result = *it;
        return true;
    }
    Statement& st = *kl->statement;
    st.reset();
    st.clearBindings();
    // The dataset's own parameters are bound as well, since the source may use them.
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString pname = st.parameterName(i);
        if (pname == QLatin1String(":__KEY"))
            st.bind(i, id);
        else if (!pname.isEmpty())
            st.bind(i, m_params.value(pname.mid(1).toUpper()));
    }
    int rows = 0;
    QVariant v;
    // At most two rows are stepped; only the first supplies the result.
    while (rows < 2 && st.step()) {
        if (++rows == 1)
            v = toFieldType(st.value(kl->resultColumn), kl->resultType);
    }
    st.reset();
    // A key found on more than one row is not unique, so this pair is given up for good.
    if (rows > 1) {
        kl->unusable = true;
        return false;
    }
    // No row stores null, meaning the key has no match.
    kl->found.insert(id, v);
    result = v;
    return true;
}

QVariant Dataset::storedValue(const RowPtr& row, int field) const
{
    const Field& f = m_fields[static_cast<size_t>(field)];
    if (f.storeIndex >= 0) {
        // The row being edited answers from the edit buffer.
        if (row == m_editRow && isEditing())
            return m_buffer[f.storeIndex];
        // A partial row answers held columns directly; any other column makes the whole row be
        // read by its key.
        if (row->partial) {
            if (m_columnsRead[static_cast<size_t>(f.storeIndex)])
                return heldValue(*row, f.storeIndex);
            readRow(row);
        }
        return row->values[f.storeIndex];
    }
    return QVariant(); // lookup and calculated fields need the visible row; see value()
}

QVariant Dataset::value(int row, int field) const
{
    use();
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return QVariant();
    const Field& f = m_fields[static_cast<size_t>(field)];
    const RowPtr& r = m_view[static_cast<size_t>(row)];
    switch (f.kind) {
    case FieldKind::Data:
        return storedValue(r, field);
    case FieldKind::Lookup: {
        const int kf = f.keyIndex;
        if (kf < 0)
            return QVariant();
        // The key is read through value(), so a key that is itself a lookup or calculated field
        // also works.
        const QVariant key = value(row, kf);
        if (key.isNull() || !key.isValid())
            return QVariant();
        // The per-key query is tried first; when it does not apply, the cached map of the lookup
        // dataset is used.
        if (QVariant found; f.lookupDataset && f.lookupDataset->lookUpUnread(f.lookupKeyField, key, f.lookupResultField, found))
            return found;
        return lookupMap(field).value(keyText(key));
    }
    case FieldKind::Calculated:
        return f.calc ? f.calc(*this, row) : QVariant();
    }
    return QVariant();
}

QVariant Dataset::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

QVariant Dataset::value(const QString& field) const
{
    return value(m_current, fieldIndex(field));
}

QVariant Dataset::oldValue(const QString& field) const
{
    use();
    const int f = fieldIndex(field);
    if (f < 0)
        return QVariant();
    // During an edit the old value is the one saved for that store column; otherwise it is the
    // current value.
    if (isEditing() && m_fields[static_cast<size_t>(f)].storeIndex >= 0)
        return m_oldValues.value(m_fields[static_cast<size_t>(f)].storeIndex);
    return value(m_current, f);
}

bool Dataset::isModified() const
{
    use();
    return isEditing() && std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end();
}

bool Dataset::isFieldModified(const QString& field) const
{
    use();
    const int f = fieldIndex(field);
    if (!isEditing() || f < 0 || m_fields[static_cast<size_t>(f)].storeIndex < 0)
        return false;
    return m_modified[static_cast<size_t>(m_fields[static_cast<size_t>(f)].storeIndex)];
}

bool Dataset::setValue(const QString& field, const QVariant& v)
{
    const int f = fieldIndex(field);
    // The name overload throws on an unknown field, while the index overload only returns false.
    if (f < 0)
        throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(field));
    return setValue(f, v);
}

bool Dataset::setValue(int field, const QVariant& v)
{
    use();
    if (field < 0 || field >= fieldCount() || !isLoaded())
        return false;
    const Field& f = m_fields[static_cast<size_t>(field)];
    if (f.kind == FieldKind::Calculated || f.hidden)
        return false;
    if (f.kind == FieldKind::Lookup) {
        // Picking a looked-up text sets the key column to the key of that text.
        QVariant key;
        if (!v.isNull() && v.isValid()) {
            const Dataset* ld = f.lookupDataset;
            // The text is looked up in the result field of the lookup dataset. Unknown text
            // changes nothing and returns false, and a null text sets the key to null.
            const int row = ld ? ld->findRow({f.lookupResultField}, {v}) : -1;
            if (row < 0)
                return false;
            key = ld->value(row, f.lookupKeyField);
        }
        return setValue(f.keyField, key);
    }
    // An edit is started implicitly; if it cannot start, nothing changes.
    if (!isEditing() && !edit())
        return false;
    const QVariant typed = toFieldType(v, f.type);
    const int si = f.storeIndex;
    // Both the value and its nullness must match, so setting null over 0, or "" over null, still
    // counts as a change.
    if (m_buffer[si] == typed && m_buffer[si].isNull() == typed.isNull())
        return true;
    m_buffer[si] = typed;
    m_modified[static_cast<size_t>(si)] = true;
    // Emitted on every real change, which is why lookup users ignore rowChanged until the edit
    // ends.
    emit rowChanged(m_current);
    return true;
}

// ---------------------------------------------------------------- master-detail

bool Dataset::detailsToBrowse()
{
    // A pending detail edit is posted before the master moves; a refused one keeps the master.
    for (const auto& d : m_details)
        if (d && !d->checkBrowseMode())
            return false;
    return true;
}

void Dataset::onMasterChanged(bool reload)
{
    if (!isLoaded() || !m_master)
        return;
    const QVariant link = m_master->isActive() ? m_master->value(m_masterField) : QVariant();
    // Two null or invalid links count as the same link.
    const bool sameNull = (link.isNull() || !link.isValid()) && (m_linkValue.isNull() || !m_linkValue.isValid());
    // An unchanged non-null link is skipped unless a reload is forced. A pending edit is then
    // posted, and if posting is refused the edit is cancelled, because the detail cannot hold the
    // master back here.
    if (!reload && (sameNull || (link == m_linkValue && !link.isNull())))
        return;
    // A pending detail edit is posted before the detail moves to another master row.
    if (isEditing() && !checkBrowseMode())
        cancel();
    m_linkValue = link;
    emit aboutToReset();
    // A null link empties the dataset without querying.
    if (link.isNull() || !link.isValid()) {
        m_all.clear();
    } else {
        // The statement may have been dropped by setMasterLink() or a deferred open, so it is
        // prepared again.
        if (!m_select)
            prepareSelect();
        loadRows();
    }
    applySortAndFilter();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit reset();
    emit currentChanged(m_current);
    afterScroll(*this);
}

} // namespace orv::db
