#pragma once
// Prepares a project file for the program every time it is opened (at start-up, after new, open
// and restore): creates what older files lack, converts old column types, repairs what older
// versions left in the data, re-creates the views, rewrites the area texts, opens the data
// module's datasets and removes undocumented-acquisition rows without a person.
//
// All of it runs in one transaction on the caller's connection: a failure anywhere leaves the file
// exactly as it was before the open (nothing half-upgraded), and the messages of a preparation are
// shown only once it has been committed.

#include <QString>
#include <QStringList>
#include <functional>

namespace orv {
class Messenger;
class Progress;
} // namespace orv

namespace orv::db {

class Connection;

struct PrepareOptions {
    // The template project whose ASINMA_PAYI, BINA and BIRIM_FIYAT rows older files receive;
    // empty: tutanaklar/Tesis.tkdb of the program folder.
    QString templatePath;
    // Opens every dataset of the data module in its creation order, on the same connection, inside
    // the preparation's transaction. Sets `reached` to each dataset's name before opening it and
    // raises DbError when one cannot be opened. Empty: no datasets to open.
    std::function<void(QString& reached)> openDatasets;
    // Called after each step with its name ("3", "23", "views", …); a test may throw from it to
    // make the preparation fail midway.
    std::function<void(const QString& step)> afterStep;
    // The caller's own work on the opened file, done last inside the preparation's transaction (step
    // "finishing"), so a run cut anywhere leaves the file wholly prepared or as it was.
    std::function<void(Connection& connection)> finishing;
};

struct PrepareResult {
    bool ok = false;
    QString failedObject; // the data-module object named in the failure report
    QString error;        // the engine's message
    QStringList changes;  // upgrade steps that changed the file's shape or data ("2", "23", …)
};

class ProjectPreparer {
public:
    // The first object of the data module: named when a failure comes before the datasets.
    static QString firstObjectName() { return QStringLiteral("KisiSec"); }

    ProjectPreparer(Connection& connection, Messenger& messenger, Progress& progress);

    // Prepares the open connection. Reports a failure through the messenger and returns ok = false.
    PrepareResult prepare(const PrepareOptions& options = {});

    // Opens the file and prepares it (for callers without a data module).
    static PrepareResult prepareFile(const QString& path, Messenger& messenger, Progress& progress,
                                     const PrepareOptions& options = {});

    // The text a failure is reported with.
    static QString failureMessage(const QString& object, const QString& error);

private:
    Connection& m_conn;
    Messenger& m_messenger;
    Progress& m_progress;
};

} // namespace orv::db
