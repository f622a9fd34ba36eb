/*
 * One process-wide map from action name to opener. Adding a name again replaces its opener, and
 * find returns null for names never added or removed.
 */
#include "gui/ScreenRegistry.h"

namespace orv::gui {

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry r;
    return r;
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

} // namespace orv::gui
