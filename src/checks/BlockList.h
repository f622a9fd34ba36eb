#pragma once
// "Ada Listesi": every block with its number of parcels, and the parcels where an owner carries the
// surname of the parcel's headman or of one of its local experts
// ("Maliklerle Bilirkişi/muhtar Soyadı Çakışanlar").

#include "grid/GridTable.h"

namespace orv::db {
class Connection;
}

namespace orv::checks {

// ADA, PARSEL_ADEDI by block.
grid::GridTable blockList(db::Connection& conn);

// The distinct (ADA, PARSEL) where an owner's surname equals the surname of any official recorded
// on the parcel (MUHTAR, BKISI1..3); a parcel lacking some officials is still examined with those it
// has. Compared without case under Turkish folding, blanks around trimmed; empty and "." surnames
// never clash.
QString surnameClashSql();
grid::GridTable surnameClashes(db::Connection& conn);

} // namespace orv::checks
