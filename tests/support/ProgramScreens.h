#pragma once
// The program's screens as main() registers them, built afresh for one test (GUI tests only).
#include "app/ScreenRegistry.h"
#include "app/forms/Registration.h"

namespace orv::test {

inline app::ScreenRegistry programScreens()
{
    app::ScreenRegistry registry;
    app::registerAllScreens(registry);
    return registry;
}

// One registry for the whole test program, built on first use (for tests that only look up openers).
inline const app::ScreenRegistry& sharedProgramScreens()
{
    static const app::ScreenRegistry registry = programScreens();
    return registry;
}

} // namespace orv::test
