/*
 * Three steps shared by importers that read a SourceDatabase. openSourceFor turns a failed open
 * into a message and a null result. checkRequiredTables refuses the run at the first required
 * table that is missing. copyIntoScratch then fills the scratch schema table by table and throws
 * ImportCancelled once the progress is cancelled.
 */
#include "import/source/ImportRun.h"

#include "db/Connection.h"
#include "db/Schema.h"

#include <QDir>

namespace orv::importer {

std::unique_ptr<SourceDatabase> openSourceFor(const QString& path, Messenger& messenger, Progress& progress)
{
    try {
        return openSourceDatabase(path, progress);
    } catch (const SourceError& e) {
        if (e.cancelled)
            messenger.info(kImportCancelled);
        else
            messenger.error(e.message);
    }
    return nullptr;
}

bool checkRequiredTables(const SourceDatabase& source, const std::vector<SourceCopy>& copies, Messenger& messenger)
{
    for (const SourceCopy& c : copies)
        if (c.required && !source.hasTable(c.source)) {
            messenger.error(QStringLiteral("Kaynak veritabanında \"%1\" tablosu bulunamadı: %2")
                                .arg(c.source, QDir::toNativeSeparators(source.path())));
            return false;
        }
    return true;
}

void copyIntoScratch(ScratchSchema& scratch, const SourceDatabase& source, const std::vector<SourceCopy>& copies,
                     Progress& progress)
{
    for (const SourceCopy& c : copies) {
        if (source.hasTable(c.source)) {
            scratch.copyTable(source, c.source, c.scratch, c.columns, &progress);
        } else {
            // Any table the source lacks, required or not, is created in scratch with its listed
            // columns quoted and untyped. Later SQL over it then finds the columns and no rows.
            QStringList defs;
            for (const QString& col : c.columns)
                defs << db::schema::quoted(col);
            scratch.project().execScript(
                QStringLiteral("CREATE TABLE %1 (%2)").arg(scratch.qualified(c.scratch), defs.join(QStringLiteral(", "))));
        }
        // Cancellation is checked after each table, so no further table is copied once the
        // progress is cancelled.
        if (progress.cancelled())
            throw ImportCancelled{};
    }
}

} // namespace orv::importer
