/*
 * Sorts a variant by its stored type: the eight integer types are Integer, double and float are
 * Float, and anything else, bool and strings of digits included, is None.
 */
#include "db/ValueKind.h"

namespace orv::db {

NumberKind numberKind(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return NumberKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::Float;
    default:
        return NumberKind::None;
    }
}

} // namespace orv::db
