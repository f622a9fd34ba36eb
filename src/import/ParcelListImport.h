#pragma once
// The parcel list import: a CKS or EGHAS list read into the staging table PARSEL_GEO, shown beside
// the project's parcels and the pairs that match on block and parcel number, then carried into
// PARSEL by one of two transfer modes. The screen and the command line gather the choices; every
// step that touches the project is here.
//
// Matching is on block and parcel number alone. The staging table is emptied at the start of every
// read and when the list is closed, so rows of an earlier run never join a later transfer.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "import/ParcelListReader.h"
#include "grid/GridTable.h"

#include <QString>
#include <vector>

namespace orv::db {
class Connection;
class Transaction;
}

namespace orv::importer {

enum class ParcelListKind { Cks, Imr };

// The parcel-import flag (read by the parcel rules) is up while one import runs, whichever way it
// ends.
class ImportFlag {
public:
    explicit ImportFlag(AppState& state) : m_state(state) { m_state.parcelImport = true; }
    ~ImportFlag() { m_state.parcelImport = false; }
    ImportFlag(const ImportFlag&) = delete;
    ImportFlag& operator=(const ImportFlag&) = delete;

private:
    AppState& m_state;
};

// "Eşleşen Kayıtları Aktarma": only the parcels that are new are added.
// "Eşleşen Kayıtları Güncelle": matched parcels take the sheet and area of the list; nothing is added.
enum class TransferMode { AddNew, UpdateMatched };

// The staging rows that match a parcel of the project (the "Eşleşenler" panel).
QString matchedStagingSql();

struct StageResult {
    bool ok = false;      // the file was read (maybe only up to a bad line) and staged
    int staged = 0;       // rows now in PARSEL_GEO
    bool stoppedAtError = false;
};

// Empties PARSEL_GEO and stores the rows in one transaction.
int stageRows(db::Connection& connection, const std::vector<StagedParcel>& rows);

// Reads `filePath` and stages its rows. Messages: the file system's error for a file that cannot be
// read; the consistency and passed-over lines; the line that stopped the reading (the rows before
// it stay staged, as the list screen then shows them).
StageResult stageParcelList(db::Connection& connection, const QString& filePath, ParcelListKind kind,
                            CksLayout& layout, const TitleAreaQuestion& askTitleArea, Messenger& messenger,
                            Progress& progress);

struct AreaChange {
    qint64 ada = 0;
    qint64 parsel = 0;
    QVariant oldArea; // Eski_Yuzolcum
    QVariant newArea; // Yeni_Yuzolcum
};

// The distinct matched pairs whose areas differ (to the hundredth), by block and parcel.
std::vector<AreaChange> changedAreas(db::Connection& connection);
grid::GridTable changedAreasGrid(const std::vector<AreaChange>& changes);

inline constexpr const char* kChangedAreasFileName = "yuzolcum_degisenler.slk";

struct TransferResult {
    bool ok = false;
    int added = 0;             // parcels inserted (AddNew)
    int updated = 0;           // parcels updated (UpdateMatched)
    std::vector<AreaChange> changes;
    QString changedAreasFile;  // written when areas changed (UpdateMatched)
};

// "Tamam": the transfer of the chosen mode and the emptying of the staging table, all in one
// transaction. With UpdateMatched and changed areas, the warning is shown and the list of changed
// parcels is written as yuzolcum_degisenler.slk into `changedAreasFolder` (the project's folder):
// under a temporary name before the commit, renamed after it; the caller opens it. Ends with
// "Parsel Bilgileri Sisteme Kaydedildi.". A database failure is reported with the engine's message
// and leaves the project as it was. With `outer` (the caller's transaction, e.g. one that staged
// the rows), the transfer commits it together with its own work, so reading and applying are one.
TransferResult transferParcels(db::Connection& connection, TransferMode mode, const QString& changedAreasFolder,
                               Messenger& messenger, db::Transaction* outer = nullptr);

// "İptal": empties the staging table and says so.
void cancelParcelList(db::Connection& connection, Messenger& messenger);

// Empties the staging table (closing the list either way).
void clearStaging(db::Connection& connection);

} // namespace orv::importer
