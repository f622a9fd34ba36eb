#pragma once
// Internals shared by the Dataset's source files: the stored row and value comparisons.

#include "db/Dataset.h"
#include "db/Statement.h"

#include <QVariant>

namespace orv::db {

struct Dataset::Row {
    // Every stored column; a row read in part holds only the columns read (see m_heldAt).
    QVariantList values;
    bool partial = false;
};

// A statement that finds one row by its key while the rows are not read, and what it found.
struct Dataset::KeyLookup {
    std::unique_ptr<Statement> statement;
    QString source; // the list's own statement it was built on
    int resultColumn = -1;
    Dataset::ValueType resultType = Dataset::ValueType::Other;
    QHash<qlonglong, QVariant> found;
    bool unusable = false; // the key is not unique there, or cannot be matched in SQL
};

} // namespace orv::db

namespace orv::db::datasetvalues {

// Numbers and booleans compare as numbers.
bool isNumeric(const QVariant& v);
// Null first, then numbers, dates and texts (Turkish order) in their own order.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace orv::db::datasetvalues
