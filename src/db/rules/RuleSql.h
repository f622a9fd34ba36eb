#pragma once
// The lookups and writes the record rules make with SQL: lock of a parcel, whether a person is
// still named on a parcel, companion rows and the removal of a parcel with everything under it.
// Every value is bound; table and column names come from the fixed lists here, never from input.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orv::db {
class Connection;
}

namespace orv::db::rules {

QString lockMessage();

bool isSet(const QVariant& v);      // neither NULL nor 0
bool parcelLocked(Connection& c, const QVariant& parcelId);
// The parcel of a decedent row (heirs hang under a decedent, not under the parcel).
QVariant parcelOfDecedent(Connection& c, const QVariant& decedentId);

// Rows of a parcel that name a person: owners, givers, sellers and decedents. The row being removed
// (table and id) is left out.
bool personStillNamed(Connection& c, const QVariant& parcelId, const QVariant& personId, const QString& exceptTable,
                      const QVariant& exceptId);
// Removes the person's undocumented rows of the parcel unless another row of the parcel still
// names the person; returns the rows removed.
int cleanUndocumented(Connection& c, const QVariant& parcelId, const QVariant& personId, const QString& exceptTable,
                      const QVariant& exceptId);

// Adds a companion row (VERGILI, EMLAK_BEYANI or BELGESIZ) for the person on the parcel unless the
// parcel has one already; `pay` is written for BELGESIZ. Returns true when a row was added.
bool addCompanionRow(Connection& c, const QString& table, const QVariant& parcelId, const QVariant& personId,
                     const QVariant& pay = {});

// Tables whose PARSEL_ID names a parcel's own rows (detail rows, register rows, work rows).
const QStringList& parcelRowTables();
// Deletes a parcel, its rows in every table of parcelRowTables() and the heirs of its decedents,
// in one transaction.
void deleteParcelWithRows(Connection& c, const QVariant& parcelId);

} // namespace orv::db::rules
