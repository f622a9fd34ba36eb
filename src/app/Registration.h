#pragma once
// The lists of what the program is made of, filled once at start by both programs (and by the
// tests): the printed outputs and the start-up steps. The screens are listed in
// app/forms/Registration.h, the command-line commands in main/cli/Commands.h.

namespace orv::reports {
class ReportRegistry;
}

namespace orv::app {

class StartupRegistry;

// Every printed output of every area.
void registerAllReports(reports::ReportRegistry& registry);

// The start-up steps after the main window, under their instance names (see startupOrder()).
void registerAllStartupSteps(StartupRegistry& registry);

} // namespace orv::app
