#pragma once
// The query datasets of the data module: their names, their SQL text (parameters written ":NAME",
// always bound) and the order applied in memory where names are sorted the Turkish way.

#include <QString>
#include <vector>

namespace orv::db {

struct DmQueryDef {
    QString name;
    QString sql;
    QString indexFields; // in-memory order (Turkish text order); empty when the SQL orders
    bool openAtStart = true;
};

// The SumPay view's row for one parcel (the ":__LINK" parameter), read without aggregating the
// whole owner table: share values of ordinary owners plus one group share per inheritance group.
QString sumPayOfParcelSql();

// In creation order.
const std::vector<DmQueryDef>& dataModuleQueries();

} // namespace orv::db
