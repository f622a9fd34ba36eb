#pragma once
// What every importer over a SourceDatabase does around its own steps: open the chosen file,
// check the tables it needs, copy its tables into the scratch schema, and end in one of three ways
// (done, cancelled with "işlem iptal edildi", failed with the engine's or the source's message).

#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/DbError.h"
#include "import/source/SourceDatabase.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orv::importer {

inline const QString kImportCancelled = QStringLiteral("işlem iptal edildi");

// Thrown by an importer's steps when the user cancels through the progress display.
struct ImportCancelled {
};

// One source table an importer reads: copied into the scratch schema as `scratch` with `columns`
// (see ScratchSchema::copyTable); an optional one the source lacks becomes an empty table there.
struct SourceCopy {
    QString source;
    QString scratch;
    QStringList columns;
    bool required = true;
};

// The source of a file chosen by the user, or null after the message (unreadable, cancelled).
std::unique_ptr<SourceDatabase> openSourceFor(const QString& path, Messenger& messenger, Progress& progress);

// False after "Kaynak veritabanında "<tablo>" tablosu bulunamadı: <dosya>" for the first required
// table the source lacks.
bool checkRequiredTables(const SourceDatabase& source, const std::vector<SourceCopy>& copies, Messenger& messenger);

// Copies every table (optional ones the source lacks created empty); throws ImportCancelled.
void copyIntoScratch(ScratchSchema& scratch, const SourceDatabase& source, const std::vector<SourceCopy>& copies,
                     Progress& progress);

enum class RunEnd { Done, Cancelled, Failed };

// Runs the steps, turning a cancel or a failure into its one message.
template <typename Steps>
RunEnd guardedRun(Messenger& messenger, Steps&& steps)
{
    try {
        steps();
        return RunEnd::Done;
    } catch (const ImportCancelled&) {
        messenger.info(kImportCancelled);
        return RunEnd::Cancelled;
    } catch (const SourceError& e) {
        if (e.cancelled) {
            messenger.info(kImportCancelled);
            return RunEnd::Cancelled;
        }
        messenger.error(e.message);
    } catch (const db::DbError& e) {
        messenger.error(e.message());
    }
    return RunEnd::Failed;
}

} // namespace orv::importer
