// Sorting, filtering and locating the rows of a Dataset in memory.
#include "common/Dates.h"
#include "db/Dataset.h"
#include "db/DatasetText.h"
#include "db/DatasetInternal.h"
#include "db/DbError.h"
#include "db/ValueKind.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace orv::db {

namespace datasetvalues {

// Booleans count as numbers, so true and false compare as 1 and 0.
bool isNumeric(const QVariant& v)
{
    return isNumber(v) || v.typeId() == QMetaType::Bool;
}

// Null or invalid values come before any value, and two of them are equal. Numbers compare as
// doubles (true against 2 gives 1 < 2, so -1). Then come two dates, then two datetimes. Any other
// pair, including a date against a number, compares as text in Turkish order.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return datasettext::compare(a.toString(), b.toString());
}

} // namespace datasetvalues

using datasetvalues::compareValues;
using datasetvalues::isNumeric;

namespace {

struct SortField {
    int field;
    bool desc;
};

// Splits on commas or semicolons. Each part is a field name, optionally followed by DESC in any
// case; any other second word means ascending. Example: "AD DESC; SOYAD" gives AD descending, then
// SOYAD ascending. An unknown name throws DbError.
std::vector<SortField> sortFields(const Dataset& ds, const QString& names)
{
    std::vector<SortField> sf;
    for (const QString& part : names.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const int f = ds.fieldIndex(words.first());
        if (f < 0)
            throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(words.first()));
        sf.push_back({f, words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return sf;
}

// A sort key cell: texts become Turkish sort keys compared by code unit; numbers, dates and
// booleans become doubles; nulls sort first.
struct Cell {
    // The order of the kinds decides mixed pairs: nulls before numbers, numbers before texts.
    enum Kind : char { Null, Number, Text } kind = Null;
    double number = 0;
    QString text;
};

Cell cellOf(const QVariant& v)
{
    Cell c;
    if (v.isNull() || !v.isValid())
        return c;
    switch (v.typeId()) {
    case QMetaType::QString:
        c.kind = Cell::Text;
        c.text = datasettext::sortKey(v.toString());
        break;
    case QMetaType::QDate:
        c.kind = Cell::Number;
        // A date becomes its Julian day number, so dates sort as numbers.
        c.number = static_cast<double>(v.toDate().toJulianDay());
        break;
    default:
        if (isNumeric(v)) {
            c.kind = Cell::Number;
            c.number = v.toDouble();
        } else {
            c.kind = Cell::Text;
            c.text = datasettext::sortKey(v.toString());
        }
    }
    return c;
}

// Fields are compared in order, and the first difference decides. A DESC field negates it, so
// nulls go last there. Example: Null against Number gives -1, and 1 when the field is descending.
int compareKeys(const std::vector<SortField>& sf, const Cell* a, const Cell* b)
{
    for (size_t k = 0; k < sf.size(); ++k) {
        const Cell& x = a[k];
        const Cell& y = b[k];
        int c;
        if (x.kind != y.kind)
            c = x.kind < y.kind ? -1 : 1;
        else if (x.kind == Cell::Number)
            c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
        else if (x.kind == Cell::Text)
            c = x.text.compare(y.text);
        else
            c = 0;
        if (c != 0)
            return sf[k].desc ? -c : c;
    }
    return 0;
}

std::vector<Cell> rowKey(const Dataset& ds, const std::vector<SortField>& sf, int row)
{
    std::vector<Cell> key;
    key.reserve(sf.size());
    for (const auto& s : sf)
        key.push_back(cellOf(ds.value(row, s.field)));
    return key;
}

} // namespace

// Moves one row to its sorted place without sorting the whole view. Nothing happens while editing,
// for a row out of range, or when no index is set.
void Dataset::placeRow(int row)
{
    use();
    if (!isLoaded() || isEditing() || row < 0 || row >= recordCount() || m_indexFieldNames.trimmed().isEmpty())
        return;
    const std::vector<SortField> sf = sortFields(*this, m_indexFieldNames);
    if (sf.empty())
        return;
    const std::vector<Cell> key = rowKey(*this, sf, row);
    // True when the placed row sorts strictly before row other. The other row's key is rebuilt on
    // each call.
    const auto before = [&](int other) { return compareKeys(sf, key.data(), rowKey(*this, sf, other).data()) < 0; };
    // Already in place: not after its successor and not before its predecessor.
    if ((row + 1 >= recordCount() || !(compareKeys(sf, rowKey(*this, sf, row + 1).data(), key.data()) < 0)) &&
        (row == 0 || !before(row - 1)))
        return;
    const bool wasCurrent = row == m_current;
    const RowPtr moving = m_view[static_cast<size_t>(row)];
    emit aboutToRemoveRow(row);
    m_view.erase(m_view.begin() + row);
    emit rowRemoved(row);
    // The row is out of the view now, so indexes after it drop by one.
    if (m_current > row)
        --m_current;
    // Upper bound: after the rows that sort equal, as a stable sort would leave it.
    int lo = 0, hi = recordCount();
    // The remaining rows are still sorted, so a binary search works. Example: keys 1, 2, 2, 5 and
    // a moving key 2: before is false for 1, 2, 2 and true for 5, giving lo = 3.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (before(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    emit aboutToInsertRow(lo);
    m_view.insert(m_view.begin() + lo, moving);
    emit rowInserted(lo);
    // The moved row keeps the cursor if it had it. Otherwise a current row at or after lo shifts
    // down one.
    if (wasCurrent)
        m_current = lo;
    else if (m_current >= lo)
        ++m_current;
    emit currentChanged(m_current);
}

// Lookup or other non-Data fields also count as not read, so ordering on them reads whole rows.
bool Dataset::orderColumnsRead() const
{
    for (const SortField& f : sortFields(*this, m_indexFieldNames))
        if (m_fields[static_cast<size_t>(f.field)].kind != FieldKind::Data || !columnRead(f.field))
            return false;
    return true;
}

// A stable sort of every held row by the held key value using compareValues. It sets the flag that
// later calls test.
void Dataset::putAllInKeyOrder()
{
    const int key = m_fields[static_cast<size_t>(keyFieldIndex())].storeIndex;
    std::stable_sort(m_all.begin(), m_all.end(),
                     [this, key](const RowPtr& a, const RowPtr& b) { return compareValues(heldValue(*a, key), heldValue(*b, key)) < 0; });
    m_allInKeyOrder = true;
}

// Rebuilds m_view from m_all: filter first, then sort, skipping the sort when the rows are already
// in order.
void Dataset::applySortAndFilter()
{
    // A filter or an order on a column not read yet needs every row whole.
    if (!m_columnsRead.empty() && (m_filter || !orderColumnsRead()))
        readWholeRows();
    // Rows held in the order they were read in serve that order alone; otherwise they are taken
    // in key order, as a table is read.
    if (!m_allInKeyOrder && (m_filter || m_indexFieldNames != m_readOrder))
        putAllInKeyOrder();
    // Rows just read in the order asked for, checked as they were read, need no sort.
    const bool inReadOrder = std::exchange(m_rowsInReadOrder, false);
    if (inReadOrder && !m_filter && m_indexFieldNames == m_readOrder) {
        m_view = m_all;
        return;
    }
    m_view.clear();
    m_view.reserve(m_all.size());
    if (m_filter) {
        // The predicate reads rows through the public accessors, so it sees them as visible rows.
        m_view = m_all;
        std::vector<RowPtr> kept;
        kept.reserve(m_all.size());
        for (int i = 0; i < static_cast<int>(m_view.size()); ++i)
            if (m_filter(*this, i))
                kept.push_back(m_view[static_cast<size_t>(i)]);
        m_view = std::move(kept);
    } else {
        m_view = m_all;
    }
    if (m_indexFieldNames.trimmed().isEmpty() || m_view.size() < 2)
        return;
    const std::vector<SortField> sf = sortFields(*this, m_indexFieldNames);
    // Keys are computed once per row: texts become Turkish sort keys compared by code unit,
    // numbers, dates and booleans become doubles; nulls sort first.
    const size_t n = m_view.size();
    const size_t nf = sf.size();
    // Keys are flat and row-major: field k of row r sits at r * nf + k.
    std::vector<Cell> keys(n * nf);
    const auto computeKeys = [&] {
        for (size_t r = 0; r < n; ++r)
            for (size_t k = 0; k < nf; ++k)
                keys[r * nf + k] = cellOf(value(static_cast<int>(r), sf[k].field));
    };
    computeKeys();
    // Rows that come in order (read so) stay as they are.
    // Rows held as read (not in key order) must also have their ties in key order.
    const int keyColumn = m_allInKeyOrder ? -1 : m_fields[static_cast<size_t>(keyFieldIndex())].storeIndex;
    bool inOrder = true;
    for (size_t r = 1; r < n && inOrder; ++r) {
        const int c = compareKeys(sf, &keys[(r - 1) * nf], &keys[r * nf]);
        // Example: two rows with equal sort keys but key values 7 then 3 are not in order, so the
        // rows are re-sorted.
        inOrder = c < 0 || (c == 0 && (keyColumn < 0 || compareValues(heldValue(*m_view[r - 1], keyColumn),
                                                                        heldValue(*m_view[r], keyColumn)) < 0));
    }
    if (inOrder)
        return;
    // Reached only without a filter, because a filter already put m_all in key order above. Taking
    // the whole m_all as the view therefore loses no filtering.
    if (!m_allInKeyOrder) { // ties keep key order, whatever order the rows were read in
        putAllInKeyOrder();
        m_view = m_all;
        computeKeys();
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // Sorting indexes stably keeps ties in their current order, which is key order here.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compareKeys(sf, &keys[a * nf], &keys[b * nf]) < 0; });
    std::vector<RowPtr> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(m_view[i]);
    m_view = std::move(sorted);
}

// ---------------------------------------------------------------- locate

bool Dataset::matches(int row, const std::vector<int>& fields, const QVariantList& values, LocateOptions options) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant have = value(row, fields[i]);
        const QVariant& want = values[static_cast<int>(i)];
        const bool hn = have.isNull() || !have.isValid();
        const bool wn = want.isNull() || !want.isValid();
        if (hn || wn) {
            if (hn != wn)
                return false;
            continue;
        }
        const bool textual = have.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString;
        if (!textual) {
            if (compareValues(have, want) != 0)
                return false;
            continue;
        }
        QString a = have.typeId() == QMetaType::QDate ? dates::format(have.toDate()) : have.toString();
        QString b = want.typeId() == QMetaType::QDate ? dates::format(want.toDate()) : want.toString();
        // A number against text that parses as a number (comma as the decimal mark, spaces
        // trimmed) compares numerically. Example: 12.5 against " 12,5" becomes 12.5 and matches.
        // Unparsable text falls through to string comparison.
        if (isNumeric(have) && !isNumeric(want)) {
            bool ok = false;
            const double d = b.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok) {
                if (have.toDouble() != d)
                    return false;
                continue;
            }
        }
        if (options.caseInsensitive) {
            a = datasettext::foldCase(a);
            b = datasettext::foldCase(b);
        }
        if (options.partialKey ? !a.startsWith(b) : a != b)
            return false;
    }
    return true;
}

// Returns the first visible row matching every field, or -1 when none does or the counts differ.
// An unknown field throws DbError.
int Dataset::findRow(const QStringList& fields, const QVariantList& values, LocateOptions options) const
{
    use();
    std::vector<int> idx;
    for (const QString& f : fields) {
        const int i = fieldIndex(f);
        if (i < 0)
            throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(f));
        idx.push_back(i);
    }
    if (values.size() != static_cast<qsizetype>(idx.size()))
        return -1;
    // A search on a column not read yet reads every row in one pass, not one row at a time.
    for (int i : idx)
        if (m_fields[static_cast<size_t>(i)].kind != FieldKind::Data || !columnRead(i))
            readWholeRows();
    for (int r = 0; r < recordCount(); ++r)
        if (matches(r, idx, values, options))
            return r;
    return -1;
}

// A pending edit is posted first. If the post is refused, or no row matches, the cursor stays
// where it was.
bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    use();
    if (isEditing() && !checkBrowseMode())
        return false;
    const int row = findRow(fields, values, options);
    if (row < 0)
        return false;
    return moveTo(row);
}

bool Dataset::locate(const QString& field, const QVariant& v, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{v}, options);
}

// Returns the key value and the result text of every row of the lookup dataset. The result is
// empty for a non-lookup field, a missing or inactive dataset, or an unknown key or result name.
std::vector<std::pair<QVariant, QString>> Dataset::lookupChoices(int field) const
{
    use();
    std::vector<std::pair<QVariant, QString>> out;
    if (field < 0 || field >= fieldCount())
        return out;
    const Field& f = m_fields[static_cast<size_t>(field)];
    const Dataset* ld = f.lookupDataset;
    if (f.kind != FieldKind::Lookup || !ld || !ld->isActive())
        return out;
    const int kf = ld->fieldIndex(f.lookupKeyField);
    const int rf = ld->fieldIndex(f.lookupResultField);
    ld->readWholeRows();
    if (kf < 0 || rf < 0)
        return out;
    out.reserve(static_cast<size_t>(ld->recordCount()));
    for (int r = 0; r < ld->recordCount(); ++r)
        out.emplace_back(ld->value(r, kf), ld->value(r, rf).toString());
    return out;
}

} // namespace orv::db
