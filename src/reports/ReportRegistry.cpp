/*
 * Keeps report entries in a map keyed by the upper-cased name, so every lookup ignores case.
 */
#include "reports/ReportRegistry.h"

namespace orv::reports {

void ReportRegistry::add(const QString& name, const QString& title, ReportBuilder build)
{
    // A second add whose name differs only in case replaces the earlier entry.
    m_entries[name.toUpper()] = Entry{name, title, std::move(build)};
}

const ReportRegistry::Entry* ReportRegistry::find(const QString& name) const
{
    const auto it = m_entries.find(name.toUpper());
    return it == m_entries.end() ? nullptr : &it->second;
}

QStringList ReportRegistry::names() const
{
    QStringList out;
    for (const auto& [key, entry] : m_entries)
        out << entry.name;
    return out;
}

} // namespace orv::reports
