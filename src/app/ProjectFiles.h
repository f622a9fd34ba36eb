#pragma once
// The project file commands: new project from the template, open with compaction, dated backup
// and restore. The screens only pick the file names; everything else is here so that the command
// line and the tests run the same steps.
//
// Opening a project ends in the data module's preparation, which these functions do not know: the
// caller passes it as `openProject` (it returns false after reporting its own failure).

#include "common/Messenger.h"

#include <QDate>
#include <QString>
#include <functional>

namespace orv::db {
class Connection;
}

namespace orv::app {

using OpenProjectFn = std::function<bool(const QString& path)>;
using CloseProjectFn = std::function<void()>;

inline constexpr const char* kProjectExtension = ".tkdb";
inline constexpr const char* kLegacyExtension = ".mdb";

struct ProjectFileHooks {
    CloseProjectFn closeProject; // closes the data module's connection (may be empty)
    OpenProjectFn openProject;   // sets the current project and prepares it
    // Reads a legacy .mdb into a .tkdb beside it; reports its own failure and returns the new
    // path, or an empty string.
    std::function<QString(const QString& mdbPath)> importLegacy;
    // openProject repairs the person fields itself, inside its preparation's transaction.
    bool openRepairsPersonFields = false;
};

struct ProjectResult {
    bool ok = false;
    QString projectPath; // the project that is open afterwards
    QString caption;     // the main window's caption
};

// The template project and its folder inside the program folder.
QString templateFolder();
QString templateProjectPath();

// "koy" → "koy.tkdb"; a name that already ends with the extension (in any case) is kept.
QString withProjectExtension(const QString& chosenName);

// "Yeni Proje": copies the template (and every file of the template folder into `tutanaklar`
// beside the new file), then opens it. An existing file is never overwritten silently.
ProjectResult createProject(const QString& chosenName, Messenger& messenger, const ProjectFileHooks& hooks);

// "Proje Aç": compacts the chosen file (a failure is silent), opens it and repairs empty person
// fields. A legacy .mdb is first read into a .tkdb beside it.
ProjectResult openProject(const QString& path, Messenger& messenger, const ProjectFileHooks& hooks);

// The backup folder of a day: Yedek/YDK_<yyyy><mm><dd>, zero-padded so that no two days share a
// folder (5 November and 15 January once both gave "YDK_2026115"). Folders of that older form are
// still listed by "Yedekten Al", which browses the whole Yedek folder.
QString backupDayFolder(const QString& programFolder, const QDate& day);

// "Yedekle": a consistent copy of the project (taken with the engine's online backup, so the
// project may stay open) into Yedek/YDK_…/<project name>/. Asks before overwriting a copy of the
// same day. Returns true when a copy was written.
bool backupProject(const QString& projectPath, const QString& programFolder, const QDate& day, Messenger& messenger);

// "Yedekten Al": copies the backup to the new name exactly as given, then opens that copy.
ProjectResult restoreProject(const QString& backupPath, const QString& newPath, Messenger& messenger,
                             const ProjectFileHooks& hooks);

// Empty person fields become "." so that the person texts and sorts never meet NULL.
void repairPersonFields(const QString& projectPath);
// The same on an open connection, in a transaction nested in the caller's.
void repairPersonFields(db::Connection& connection);

// What the engine's own check finds wrong with a project file (the quick check, or the full one with
// index contents), in its words; empty when the file is sound. A file that is not a database at all
// gives nothing here: opening it fails later, under the first object of the data module.
QString projectDamage(const QString& path, bool full);

// Compacts a project file; returns false on failure and never throws.
bool compactProject(const QString& path);

// Main window caption for an open project: its path without the extension.
QString captionFor(const QString& projectPath);

} // namespace orv::app
