#pragma once
// "KayaSoft Verisini Kütüğe Yaz": one job of a KayaSoft data folder (Paradox tables is_adi.DB,
// Parsel.DB, Mulkiyet.DB) read into the large land register (KUTUK_B, MALIK_B, KUTUK_HAKLAR,
// KUTUK_REHINLER), replacing what the register held; and "Ha,m2 Düzenle", the hectare and
// square-metre texts of the register pages.
//
// The three tables are opened and read before anything changes (a missing or unreadable one stops
// with "<tablo>.DB okunamadı!!!"); the job's parcels and all their owners are read once, the register
// rows are planned in memory (KayaSoftPlan.h) and written in one transaction. The folder is only
// read. A failure, a refused plan or a cancel leaves the project as it was.

#include "common/Messenger.h"
#include "common/Progress.h"
#include "import/kayasoft/KayaSoftPlan.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::importer {
class SourceDatabase;
}

namespace orv::importer::kayasoft {

// The source tables by their file names.
inline const QString kJobsFile = QStringLiteral("is_adi.DB");
inline const QString kParcelsFile = QStringLiteral("Parsel.DB");
inline const QString kOwnersFile = QStringLiteral("Mulkiyet.DB");

// "<dosya> okunamadı!!!"
QString unreadableTableMessage(const QString& file);

// The rows of is_adi.DB in stored order. Throws SourceError ("is_adi.DB okunamadı!!!").
std::vector<Job> readJobs(const SourceDatabase& source);

struct ImportOptions {
    QVariant job;                  // the job's Kayit_no
    bool quarter = false;          // "Mahalle" (else "Köy")
    bool joinDeclarations = false; // "Beyanları Birleştir"
};

// The job's rows: all three tables are opened before the first row is read. Throws SourceError
// (an unreadable table, an unknown job, or a cancel).
PlanInput readJob(const SourceDatabase& source, const ImportOptions& options, Progress& progress);

// Writes a plan into the register, which it empties first; the caller holds the transaction.
// Throws ImportCancelled when the progress is cancelled.
void writePlan(db::Connection& project, const Plan& plan, Progress& progress);

struct ImportResult {
    bool ok = false;
    bool cancelled = false;
    int parcels = 0; // parcels that got a page
    int pages = 0;   // KUTUK_B rows, markers and blank pages included
    int owners = 0;
    int rights = 0;
    int pledges = 0;
    QStringList skippedPledges; // Kayit_no values whose pledge rows could not be read
};

// Messages: "Aktarım Tamamlandı!!!", "Ha,m Düzenlendi!!!", the list of parcels whose pledge rows
// were left out; "işlem iptal edildi" for a cancel; the table's, the plan's or the engine's message
// on failure.
ImportResult importJob(db::Connection& project, const SourceDatabase& source, const ImportOptions& options,
                       Messenger& messenger, Progress& progress);

// The same for a folder: one that cannot be read gives "Kaynak veritabanı okunamadı: <klasör>".
ImportResult importJobFolder(db::Connection& project, const QString& folder, const ImportOptions& options,
                             Messenger& messenger, Progress& progress);

// "Ha,m2 Düzenle" over every KUTUK_B row in ID order, in one transaction: true after
// "Ha,m Düzenlendi!!!"; false after the message naming the first page whose square metres are not a
// whole number (nothing changed) or a cancel.
bool editAreaTexts(db::Connection& project, Messenger& messenger, Progress& progress);

} // namespace orv::importer::kayasoft
