#pragma once
// The undocumented-acquisition control: parcels whose undocumented areas disagree with their area
// and the run that makes them agree ("Belgesiz Miktarı Yüzölçüme Eşitle"), the persons over the
// 100000 m² limit, and whole blocks set to dry or irrigated land. Each list is one statement with
// its values bound; each write is one transaction. The screens (TFrmBelgesizKontrol, TFrmKuru) and
// the command line only show what these return.
//
// An empty irrigated or dry area counts as 0 everywhere here: a parcel with only its dry area
// recorded is still compared, equalized and listed.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "grid/GridTable.h"

#include <QList>
#include <QString>

namespace orv::db {
class Connection;
class TFrmDm;
} // namespace orv::db

namespace orv::controls {

// The limit of undocumented acquisition per person, m² in dry-land equivalent (strictly greater is over).
constexpr double kUndocumentedLimit = 100000.0;

// "Belgesiz Miktarı Yüzölçümden Farklı Olanlar": TESPIT 4, a total above 0, and an area that is not
// irrigated + dry (compared to the square decimetre). Columns ADA, PARSEL, YUZOLCUM, Ha, m, dm,
// BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM, TESPIT_TURU; by block, then parcel.
QString mismatchSql();
grid::GridTable mismatchList(db::Connection& conn);

struct EqualizeResult {
    bool done = false; // false when the question was answered "Hayır"
    int changed = 0;   // parcels written
};
// "Belgesiz Miktarı Yüzölçüme Eşitle": asks, then sets the dry area to area − irrigated area and the
// total to dry + 2.5 × irrigated on the mismatched parcels and on the undocumented parcels without
// a total, in one transaction.
EqualizeResult equalizeUndocumented(db::Connection& conn, Messenger& messenger);

// "Belgesiz Miktarı 100 Dönümü Geçenler": persons whose undocumented amount is above the limit, one
// row per person (namesakes stay apart) with AD, SOYAD, BABAAD, DOGUM_TRH, BELGESIZ_MIKTARI, by
// first name, surname, father's name. The amount comes from the owner rows or the undocumented
// records as the switch says (common/UndocumentedSource.h).
QString limitListSql(const AppState& state);
grid::GridTable limitList(db::Connection& conn, const AppState& state);

// The distinct block numbers of the parcels, ascending (the check list of TFrmKuru).
QList<qint64> blockNumbers(db::Connection& conn);

enum class LandKind { Dry, Irrigated };
// "Seçilenleri Kuru Yap" / "Seçilenleri Sulu Yap": KURU on every parcel of the blocks and the
// undocumented areas of their TESPIT 4 parcels, one transaction, one message at the end. A
// cancelled run writes nothing. Returns false when nothing was written.
bool setBlocksLand(db::Connection& conn, const QList<qint64>& blocks, LandKind kind, Messenger& messenger,
                   Progress& progress);

// The click of "Belgesiz Listesini Malikten Oluştur": points the data module's undocumented lists
// and the per-person sum at the source the switch now names, and reopens the open ones.
void applyUndocumentedSource(db::TFrmDm& dm, const AppState& state);

} // namespace orv::controls
