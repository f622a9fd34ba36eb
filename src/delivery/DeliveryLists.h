#pragma once
// The hand-over of a finished work area: the table TESLIM (per block the parcels that are final,
// disputed before the cadastre, disputed during the posting), the counts its covering text
// quotes, and the covering text itself.

#include "common/Progress.h"

#include <QString>
#include <optional>

namespace orv::db {
class Connection;
}

namespace orv::delivery {

struct DeliveryCounts {
    int final = 0;          // parcels without any dispute row
    int beforeCadastre = 0; // parcels with a dispute filed before the cadastre (KAD_ONCESI)
    int duringPosting = 0;  // parcels with a dispute filed during the posting (ILAN_SONRASI)
};

// Empties TESLIM and fills one row per block (ascending): the parcel numbers of each kind in
// ascending order joined by ", ". A dispute row whose court field is empty does not count for
// that kind; a parcel with any dispute row is not final. One transaction: a failure or a cancel
// (nothing returned) leaves the table as it was.
std::optional<DeliveryCounts> buildDeliveryTable(db::Connection& c, Progress& progress);

// The counts as a build would give them, without writing.
DeliveryCounts countDeliveries(db::Connection& c);

// The values the covering text's placeholders stand for.
struct CoverValues {
    DeliveryCounts counts;
    QString ilce, koy;      // ILCE and MAH_KOY of YERLESIM
    QString kaduye, kadmud; // the cadastre member's and manager's names
};
CoverValues coverValues(db::Connection& c, const DeliveryCounts& counts);

// The stored covering text (rich text, Arial 9 pt) as HTML, with its placeholders.
QString storedCoverHtml();
// Replaces the first occurrence of each placeholder ("$Kesin", "$Kad", "$Ilan", "$Ilce", "$Koy",
// "$Kaduye", "$Kadmud"), matching without regard to letter case; a placeholder the text lacks is
// left out.
QString fillCoverText(QString text, const CoverValues& values);
// The stored text filled for the project.
QString coverHtmlFor(db::Connection& c, const DeliveryCounts& counts);

// Report names.
inline QString deliveryListName() { return QStringLiteral("RPTESLIM"); }
inline QString userRegisterName() { return QStringLiteral("RPBORDRO"); }
inline QString treasuryRegisterName() { return QStringLiteral("RPBORDRO2"); }

} // namespace orv::delivery
