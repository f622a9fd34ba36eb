/*
 * Keeps the screen openers in a std::map keyed by action name. add replaces any opener already
 * under that name, and find returns a pointer into the map, or null. actionNames comes out sorted
 * because the map is ordered by QString.
 */
#include "app/ScreenRegistry.h"

namespace orv::app {

const ScreenOpener* ScreenEnv::screen(const QString& actionName) const
{
    // Null when the environment holds no registry, as in tests.
    return screens ? screens->find(actionName) : nullptr;
}

void ScreenRegistry::add(const QString& actionName, ScreenOpener opener)
{
    m_openers[actionName] = std::move(opener);
}

const ScreenOpener* ScreenRegistry::find(const QString& actionName) const
{
    const auto it = m_openers.find(actionName);
    return it == m_openers.end() ? nullptr : &it->second;
}

void ScreenRegistry::remove(const QString& actionName)
{
    m_openers.erase(actionName);
}

QStringList ScreenRegistry::actionNames() const
{
    QStringList out;
    for (const auto& [name, opener] : m_openers)
        out << name;
    return out;
}

} // namespace orv::app
