#pragma once
// What the register importers (Çağdaş, ArcGIS, Kelvan layouts) share: the question before an
// import replaces a register that holds rows, the side tables made empty before anything is
// written, the keys of a parcel's later pages, the owner display texts composed in SQL, and the one
// way a run opens its source and reports its end.
//
// A run never writes the source: it copies what it needs into a scratch schema attached to the
// project, derives there with SQL and writes KUTUK_B, MALIK_B, KUTUK_HAKLAR and KUTUK_REHINLER in
// one transaction. A refused question, a cancel or an error leaves the project as it was.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "import/source/ImportRun.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace orv::db {
class Connection;
}

namespace orv::importer {

class SourceDatabase;
class ScratchSchema;

enum class RegisterSource { Cagdas, Arcgis, Kelvan };

// Title of the file dialog of each member.
QString registerImportDialogTitle(RegisterSource kind);
// Filter of the file dialog ("Tesis Veritabanı (*.mdb)").
QString registerImportFileFilter();

struct RegisterImportResult {
    bool ok = false;
    bool cancelled = false; // refused question or stopped progress: nothing changed
    int pages = 0;          // KUTUK_B rows written, separators and blank pages included
    int ownerLines = 0;     // MALIK_B rows
    int rights = 0;         // KUTUK_HAKLAR rows
    int pledges = 0;        // KUTUK_REHINLER rows
};

// "KUTUK_B Tablosu Tekrar Oluşturulsun mu?" when KUTUK_B or MALIK_B holds rows. False (after
// "işlem iptal edildi") when the user says "Hayır"; true when the tables are empty or may be cleared.
bool confirmRegisterReplace(db::Connection& project, Messenger& messenger);
// Empties KUTUK_B and MALIK_B and makes KUTUK_HAKLAR and KUTUK_REHINLER anew, empty. Inside the
// caller's transaction, before any other write of the run.
void resetRegisterTables(db::Connection& project);

// SQL text of a date value as the program shows dates (dd/MM/yyyy): ISO dates are reformatted, the
// legacy empty date and empty texts become NULL, any other text stays as it is. `expr` is SQL.
QString dateTextSql(const QString& expr);
// SQL text of a number as text without a fraction where it has none (1.0 → "1"), trimmed.
QString numberTextSql(const QString& expr);

// MALIK_B.MALIK of every owner line by the updates of the register owner text (a later one
// overrides): share not "TAM": AD SOYAD : BABAAD [YAKINLIK ]PAY; "TAM": AD SOYAD : BABAAD YAKINLIK;
// whole owner without father's name (empty or "."): AD SOYAD; [whole owner without surname: AD].
struct OwnerTextRules {
    bool kinshipBeforeShare = false; // the kinship word before a share
    bool wholeWithoutSurname = true; // the last rule
};
void composeRegisterOwnerTexts(db::Connection& project, OwnerTextRules rules);

// K_PARSEL_ID of every page in ID order: 99999 on the first, the PARSEL_ID of the page before on
// every later one, the last included.
void chainRegisterPages(db::Connection& project);

// Thrown by a member's body after it showed an error itself: the run is undone without a message.
struct ImportReported {};
// Throws ImportCancelled when the progress was stopped.
void throwIfCancelled(const Progress& progress);

// Throws SourceError ("Kaynak veritabanında "<tablo>" tablosu bulunamadı: <dosya>") for the first
// table the source lacks.
void requireSourceTables(const SourceDatabase& source, const QStringList& tables);

// The frame of every member: the replace question, the scratch schema, one transaction that first
// empties the register tables and makes the side tables anew, then `body`; the counts of the four
// tables; commit. A refused question or a cancel ("işlem iptal edildi") and any error (its message)
// roll everything back. The progress is finished whichever way the run ends.
using RegisterImportBody = std::function<void(ScratchSchema& scratch, RegisterImportResult& result)>;
RegisterImportResult runRegisterImportFrame(db::Connection& project, Messenger& messenger, Progress& progress,
                                            const RegisterImportBody& body);

// The number of rows of a project table (for the results).
int tableRows(db::Connection& project, const QString& table);

// Opens `sourcePath` and runs the member on it, with the question and the messages. The source is
// opened read-only; an unreadable file ends the run with its message before anything changes.
RegisterImportResult runRegisterImport(RegisterSource kind, db::Connection& project, const QString& sourcePath,
                                       AppState& state, Messenger& messenger, Progress& progress);

} // namespace orv::importer
