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

// Numbers and booleans compare as numbers.
bool isNumeric(const QVariant& v);
// Null first, then numbers, dates and texts (Turkish order) in their own order.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace orv::db::datasetvalues
