/*
 * Decides which rows of the parcel dataset the list screen shows and finds the first shown row
 * whose block and parcel numbers start with typed text. Columns are looked up by name; a missing
 * column makes its flag read false and a non-empty prefix fail.
 */
#include "records/ParcelSelect.h"

#include "db/Dataset.h"

#include <QVariant>

namespace orv::records {

namespace {

bool flag(const db::Dataset& ds, int row, int field)
{
    // An absent column, a null or an invalid value all read as false, so an empty flag counts as
    // unset.
    if (field < 0)
        return false;
    const QVariant v = ds.value(row, field);
    return !v.isNull() && v.isValid() && v.toBool();
}

// The number as the user sees it: 101 rather than 101.0 when the column holds a real.
QString shown(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A real 101.0 shows as "101" and so matches typed "101"; 101.5 falls through to toString.
        if (d == static_cast<double>(static_cast<long long>(d)))
            return QString::number(static_cast<long long>(d));
    }
    return v.toString().trimmed();
}

bool startsWith(const db::Dataset& ds, int row, int field, const QString& text)
{
    // Empty text matches every row, so an empty Ada searches by parcel alone.
    if (text.isEmpty())
        return true;
    return field >= 0 && shown(ds.value(row, field)).startsWith(text, Qt::CaseInsensitive);
}

} // namespace

bool isParcelLocked(const db::Dataset& parsel, int row)
{
    return flag(parsel, row, parsel.fieldIndex(QStringLiteral("KILITLI")));
}

ParcelRowFilter parcelListFilter(const db::Dataset& parsel, bool reexamine)
{
    const int kilitli = parsel.fieldIndex(QStringLiteral("KILITLI"));
    // Indexes are taken once from this dataset and reused on whichever dataset the filter is later
    // called with.
    if (!reexamine)
        return [kilitli](const db::Dataset& ds, int row) { return !flag(ds, row, kilitli); };
    const int incelenecek = parsel.fieldIndex(QStringLiteral("INCELENECEK"));
    return [kilitli, incelenecek](const db::Dataset& ds, int row) {
        return flag(ds, row, incelenecek) && !flag(ds, row, kilitli);
    };
}

int findParcelRow(const db::Dataset& parsel, const QString& ada, const QString& parsel_, const ParcelRowFilter& shown)
{
    const QString a = ada.trimmed();
    const QString p = parsel_.trimmed();
    const int adaField = parsel.fieldIndex(QStringLiteral("ADA"));
    const int parselField = parsel.fieldIndex(QStringLiteral("PARSEL"));
    // Linear scan in dataset order; a null filter lets every row through, and prefixes match
    // case-insensitively, so Ada "1" matches 1, 10 and 12.
    for (int row = 0; row < parsel.recordCount(); ++row) {
        if ((!shown || shown(parsel, row)) && startsWith(parsel, row, adaField, a) &&
            startsWith(parsel, row, parselField, p))
            return row;
    }
    return -1;
}

} // namespace orv::records
