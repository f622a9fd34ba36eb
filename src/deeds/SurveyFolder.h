#pragma once
// The survey folder (fen klasörü): a row per parcel of the chosen blocks, with the register page,
// the parcel number, its area and nature; a disputed parcel keeps its row without nature and
// area. Also the rows of the card index (karteks) of the owners.

#include "grid/GridTable.h"

#include <QList>
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::deeds {

// Parcels of the blocks (all when empty), by block and parcel: SAYFA, ADA, PARSEL, PAFTA, HA, M,
// DM, NITELIK.
QString surveyFolderSql(int blockCount);
// The survey folder rows as an exportable grid (the columns of the print).
grid::GridTable surveyFolderGrid(db::Connection& c, const QList<int>& blocks);

// One row per owner row of an undisputed parcel, by name, surname, father's name, person, block
// and parcel (namesakes never interleave).
QString cardIndexSql();

} // namespace orv::deeds
