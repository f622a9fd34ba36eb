#pragma once
// The data module's step of the start-up sequence ("FrmDm"): created right after the main window,
// it lives for the whole run and opens the current project (the default one at start) when the
// file exists.

#include "app/Startup.h"

namespace orv::app {

void createDataModule(StartupEnv& env);

} // namespace orv::app
