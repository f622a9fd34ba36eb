/*
 * Builds the program's two lists by calling every area's registration function in the order
 * written, so commands go into the CommandTable, and demo parts into DemoParts, in exactly that
 * order. Commands and demo parts are filled by separate functions, so an area with both must add a
 * call to each.
 */
#include "Commands.h"

#include "Cli.h"
#include "CmdDemo.h"

namespace orv::cli {

void registerAllCommands(CommandTable& table)
{
    // Add your area's call here: register<Area>Commands from its Cmd<Area>.cpp (declared above it in
    // Commands.h).
    registerBasicCommands(table);
    registerDemoCommands(table);
    registerExportCommands(table);
    registerFeeCommands(table);
    registerImportMdbCommands(table);
    registerImportParcelsCommands(table);
    registerImportPersonsCommands(table);
    registerImportBuildingsCommands(table);
    registerImportSourceCommands(table);
    registerImportKayaSoftCommands(table);
    registerImportRegisterCommands(table);
    registerImportNevaCommands(table);
    registerOpenCommands(table);
    registerPersonCommands(table);
    registerPrintCommands(table);
    registerProjectCommands(table);
    registerProjectFileCommands(table);
    registerRowCommands(table);
    registerPostingCommands(table);
    registerRegisterCommands(table);
    registerChecksCommands(table);
    registerListCommands(table);
    registerMergeCommands(table);
    registerDeliveryCommands(table);
    registerTitleCommands(table);
}

// Fills a different list from registerAllCommands: each registerXDemo adds its parts to the
// DemoParts the demo command runs, so an area with a demo needs a call here as well as one above.
void registerAllDemoParts(DemoParts& parts)
{
    // Add your area's call here: register<Area>Demo from its Cmd<Area>.cpp.
    registerProgramDemo(parts);
    registerMinutesDemo(parts);
    registerPostingDemo(parts);
    registerRegisterDemo(parts);
    registerChecksDemo(parts);
    registerListsDemo(parts);
    registerMergeDemo(parts);
    registerBulkMinutesDemo(parts);
    registerDeliveryDemo(parts);
}

} // namespace orv::cli
