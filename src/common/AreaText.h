#pragma once
// The area texts of a parcel: hectares, square metres within the hectare and square decimetres,
// as the minutes, the posting and the register print them. 12345.678 m² reads -1-, 2345, 68;
// 950.5 m² reads -, 0950, 50.

#include <QString>

namespace orv::area {

struct AreaTexts {
    QString ha; // "-" + whole hectares + "-", or "-" alone when there are none
    QString m;  // four digits with leading zeros
    QString dm; // two digits
};

// The rule: the area is first rounded to two decimals half to even, then split. Callers that
// empty the texts of a zero area do so themselves. A negative area is split by its magnitude.
AreaTexts areaTexts(double squareMetres);

} // namespace orv::area
