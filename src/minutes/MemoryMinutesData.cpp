/*
 * Keeps each table as a list of rows whose first row is the current one. Every column read first
 * passes check, which throws for columns registered through failOn, so a test can drive the
 * expansion's error path.
 */
#include "minutes/MemoryMinutesData.h"

#include <stdexcept>

namespace orv::minutes {

void MemoryMinutesData::setValue(const QString& table, const QString& field, const QVariant& value)
{
    // operator[] creates a missing table, so after setValue the table also exists for hasTable.
    QList<QVariantMap>& rows = m_tables[table];
    if (rows.isEmpty())
        rows.append(QVariantMap());
    rows.first().insert(field, value);
}

void MemoryMinutesData::check(const QString& table, const QString& field) const
{
    // A "*." entry matches this field in any table.
    if (m_failing.contains(table + '.' + field) || m_failing.contains(QStringLiteral("*.") + field))
        throw std::runtime_error("column cannot be read");
}

QVariant MemoryMinutesData::currentValue(const QString& table, const QString& field) const
{
    check(table, field);
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd() || it->isEmpty())
        return {};
    return it->first().value(field);
}

QVariantList MemoryMinutesData::columnValues(const QString& table, const QString& field) const
{
    check(table, field);
    QVariantList out;
    for (const QVariantMap& row : m_tables.value(table))
        out.append(row.value(field));
    return out;
}

std::optional<PersonInfo> MemoryMinutesData::person(const QVariant& kisiId) const
{
    bool ok = false;
    // An id that does not convert to a number gives nullopt, the same as an unknown person.
    const qlonglong id = kisiId.toLongLong(&ok);
    const auto it = m_persons.constFind(id);
    if (!ok || it == m_persons.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace orv::minutes
