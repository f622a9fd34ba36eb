#pragma once
// The commission lists: the parcels sent to the commission (KOMISYON_AKTAR) as the list window
// shows them, with its footer totals, and the two printed lists "RPKomisyon1" (parcels and areas
// for the commission to value) and "RPKomisyon2" (with the values fixed for them).

#include "grid/GridTable.h"
#include "reports/ReportRegistry.h"

#include <memory>

namespace orv::db {
class Connection;
}
namespace orv::reports {
class Report;
}

namespace orv::lists::commission {

// The rows of the print: running number SIRA (1, 2, … over the whole list) and ADA_GOSTER, the block
// left empty when it repeats the row above's block.
QString commissionPrintSql();

// Footer of the list window: number of parcels and the sums of area, fee base value and fee.
struct CommissionTotals {
    int parcels = 0;
    double area = 0;
    double baseValue = 0;
    double fee = 0;
};
CommissionTotals commissionTotals(db::Connection& connection);

std::unique_ptr<reports::Report> buildRpKomisyon1(reports::ReportEnv& env);
std::unique_ptr<reports::Report> buildRpKomisyon2(reports::ReportEnv& env);

} // namespace orv::lists::commission
