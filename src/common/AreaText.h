#pragma once
// The area texts of a parcel: hectares, square metres within the hectare and square decimetres,
// as the minutes, the posting and the register print them. 12345.678 m² reads -1-, 2345, 68;
// 950.5 m² reads -, 0950, 50.

#include <QString>

#include <optional>

namespace orv::area {

struct AreaTexts {
    QString ha; // "-" + whole hectares + "-", or "-" alone when there are none
    QString m;  // four digits with leading zeros
    QString dm; // two digits
    // The texts fit their columns (Ha 6, m 4, dm 2 characters): false from 10,000 hectares on,
    // where the texts would no longer add up to the area.
    bool fits = true;
};

// The one rule of the area texts, for every writer of parcels: the area is first rounded to two
// decimals half to even, then split. No area (none or 0) has no texts: all three are empty. A
// negative area is split by its magnitude.
AreaTexts areaTexts(std::optional<double> squareMetres);

} // namespace orv::area
