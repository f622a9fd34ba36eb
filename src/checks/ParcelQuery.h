#pragma once
// "Parsel Sorgulama": one row per owner row of the parcels that have a nature, an acquisition
// ground, a determination and a locality, with the work area's province, district and village.
// Every filled criterion adds one equality condition, its value bound; "Hissesi Boş Olanlar" lists
// the owner rows without a share instead. The window has its own query, so no other screen's
// list changes under it.

#include "grid/GridTable.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::checks {

struct ParcelQueryCriteria {
    std::optional<qint64> ada;
    std::optional<qint64> parsel;
    QString pafta;   // the sheet text as stored
    QString mevkii;  // SOKAK_MEVKI.ADI
    QString nitelik; // KOD_NITELIK.ADI
    QString edinim;  // KOD_EDINIM.ADI
    QString tespit;  // KOD_TESPIT.ADI
    // The person's text: first name, surname, father's name and birth date joined by single
    // blanks, an empty part as empty text ("Ali Kaya  1950" for an empty father's name).
    std::optional<QString> malik;

    bool isEmpty() const;
};

struct SqlWithParams {
    QString sql;
    QVariantList params;
};

// Columns IL, ILCE, MAH_KOY, CILT, SAYFA, MEVKII, NITELIK, PAFTA, ADA, PARSEL, Ha, m, dm, AD, SOYAD,
// BABAAD, DOGUM_TRH, PAY, TESPIT, EDINIM; by block, then parcel.
SqlWithParams parcelQuerySql(const ParcelQueryCriteria& criteria);
// ADA, PARSEL, AD, SOYAD, BABAAD, PAY, VIST_PAY of the owner rows whose share or group share is empty or 0.
SqlWithParams emptySharesSql();

grid::GridTable runParcelQuery(db::Connection& conn, const ParcelQueryCriteria& criteria);
grid::GridTable emptyShares(db::Connection& conn);

// The pick lists of the criteria panel.
struct PickLists {
    QStringList pafta;   // the distinct sheets
    QStringList mevkii;  // locality names
    QStringList nitelik; // nature names
    QStringList edinim;  // acquisition names
    QStringList tespit;  // determination names
    QStringList malik;   // one entry per person, by first name, surname, father's name
};
PickLists readPickLists(db::Connection& conn);

// The person text of a KISI row as "Malik Adı" lists and compares it.
QString personTextSql(const QString& alias);

} // namespace orv::checks
