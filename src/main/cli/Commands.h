/*
 * Declares the two list builders defined in Commands.cpp and one registration function per command
 * file, which that file defines and Commands.cpp calls. CommandTable, DemoParts and Context are
 * only forward-declared, since every signature here takes them by reference, so including this
 * header pulls in none of their definitions. Adding an area means declaring its register function
 * here, defining it in its CmdX.cpp and calling it from registerAllCommands or
 * registerAllDemoParts.
 */
#pragma once
// The command-line program's lists: every command and every part of `orvanta-cli demo`, one call
// per command file of this folder.

namespace orv::cli {

// A forward declaration is enough because only references are passed; the full class lives in
// Cli.h.
class CommandTable;
class DemoParts;

void registerAllCommands(CommandTable& table);
void registerAllDemoParts(DemoParts& parts);

// One per command file (CmdX.cpp).
void registerBasicCommands(CommandTable& table);
void registerDemoCommands(CommandTable& table);
void registerExportCommands(CommandTable& table);
void registerFeeCommands(CommandTable& table);
void registerImportMdbCommands(CommandTable& table);
void registerImportParcelsCommands(CommandTable& table);
void registerImportPersonsCommands(CommandTable& table);
void registerImportBuildingsCommands(CommandTable& table);
void registerImportSourceCommands(CommandTable& table);
void registerImportKayaSoftCommands(CommandTable& table);
void registerImportRegisterCommands(CommandTable& table);
void registerImportNevaCommands(CommandTable& table);
void registerOpenCommands(CommandTable& table);
void registerPersonCommands(CommandTable& table);
void registerPrintCommands(CommandTable& table);
void registerProjectCommands(CommandTable& table);
void registerProjectFileCommands(CommandTable& table);
void registerRowCommands(CommandTable& table);
void registerPostingCommands(CommandTable& table);
void registerRegisterCommands(CommandTable& table);
void registerChecksCommands(CommandTable& table);
void registerListCommands(CommandTable& table);
void registerMergeCommands(CommandTable& table);
void registerDeliveryCommands(CommandTable& table);
void registerTitleCommands(CommandTable& table);

// Demo registration functions fill DemoParts, not the CommandTable, and are called only from
// registerAllDemoParts.
void registerProgramDemo(DemoParts& parts);
void registerMinutesDemo(DemoParts& parts);
void registerPostingDemo(DemoParts& parts);
void registerRegisterDemo(DemoParts& parts);
void registerChecksDemo(DemoParts& parts);
void registerListsDemo(DemoParts& parts);
void registerMergeDemo(DemoParts& parts);
void registerBulkMinutesDemo(DemoParts& parts);
void registerDeliveryDemo(DemoParts& parts);

// Declared here only so the print command's file can call runMinutesBulk without a header of its
// own.
struct Context;
// "print minutes-bulk …" (CmdBulkMinutes.cpp), reached through the print command.
int runMinutesBulk(Context& ctx);

} // namespace orv::cli
