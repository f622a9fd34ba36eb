#pragma once
// What kind of number a value holds, for every place that treats numbers apart from texts: sorting,
// printing formats, export column types and grid alignment. Booleans are not numbers here.

#include <QVariant>

namespace orv::db {

enum class NumberKind { None, Integer, Float };

NumberKind numberKind(const QVariant& value);

inline bool isNumber(const QVariant& value)
{
    return numberKind(value) != NumberKind::None;
}

} // namespace orv::db
