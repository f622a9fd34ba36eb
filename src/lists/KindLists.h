#pragma once
// The lists of parcels determined on one ground (gift, sale, inheritance, dispute), the commission
// list and the owner lists: their statements, columns and titles, in one place for the list
// screens, the printed layouts and the command line. Each list runs its own statement, so no screen
// re-points a dataset another screen shows. Persons and undocumented rows come from the views the
// undocumented source names at the moment of the query.

#include "grid/GridTable.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::lists {

enum class KindList {
    Hibe,      // "Hibe Listesi"
    Satis,     // "Satış Parselleri"
    Veraset,   // "Veraset İntikal Listesi"
    Davali,    // "Davalı Parseller Listesi"
    Komisyon,  // "Komisyon Listesi"
};

// A column of a list screen: the field, its title and the heading of its group (two-row headers).
struct ListColumn {
    QString field;
    QString title;
    QString group;
    grid::ColumnType type = grid::ColumnType::Text;
};

struct KindListInfo {
    KindList list;
    QString key;     // command-line word: "hibe", "satis", "veraset", "davali", "komisyon"
    QString caption; // window title
};

const std::vector<KindListInfo>& kindLists();
std::optional<KindList> kindListByName(const QString& name);
const KindListInfo& kindListInfo(KindList list);

// The statement (no parameters) and the screen's columns.
QString kindListSql(KindList list);
const std::vector<ListColumn>& kindListColumns(KindList list);
// The rows as the screen shows them (the screen's columns and titles). Raises db::DbError.
grid::GridTable kindListGrid(db::Connection& connection, KindList list);
// Runs a statement and keeps the given columns, titled for the screen (a missing field stays empty).
grid::GridTable columnsGrid(db::Connection& connection, const QString& caption, const QString& sql,
                      const std::vector<ListColumn>& columns, const QVariantList& params = {});
// Every column of the statement, for the layouts and tests.
grid::GridTable kindListRows(db::Connection& connection, KindList list);

// Count and summed area of the disputes: filed before the cadastre (a parcel counts once per such
// DAVA row), filed during the posting (likewise), and of all disputed parcels (each parcel once).
struct DisputeStatistics {
    int beforeCount = 0;
    double beforeArea = 0;
    int postingCount = 0;
    double postingArea = 0;
    int totalCount = 0;
    double totalArea = 0;
};
DisputeStatistics disputeStatistics(db::Connection& connection);
// The two summary lines of the disputed-parcel print.
QString disputeStatisticsLine1(const DisputeStatistics& s);
QString disputeStatisticsLine2(const DisputeStatistics& s);

// Grid search of "Ada/Parsel Bul": the first row whose ADA (and/or PARSEL) equals the typed
// number(s); an empty field does not take part; both empty (or not numbers) finds nothing.
// Returns the row, or -1.
int findBlockParcel(const grid::GridSource& grid, const QString& ada, const QString& parsel);

} // namespace orv::lists
