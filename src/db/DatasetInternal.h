#pragma once
// Internals shared by the Dataset's source files: the stored row and value comparisons.

#include "db/Dataset.h"

#include <QVariant>

namespace orv::db {

struct Dataset::Row {
    QVariantList values;
};

} // namespace orv::db

namespace orv::db::datasetvalues {

// An identifier quoted for SQL.
inline QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool isNumeric(const QVariant& v);
// Null first, then numbers, dates and texts (Turkish order) in their own order.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace orv::db::datasetvalues
