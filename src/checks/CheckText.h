#pragma once
// How the checks and the statistics write a value into a text line: empty for an empty value,
// numbers in the program's general number format (decimal comma, no grouping), texts as stored.

#include "common/NumberFormat.h"

#include <QString>
#include <QVariant>

namespace orv::checks {

inline QString cellText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numbers::formatGeneral(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace orv::checks
