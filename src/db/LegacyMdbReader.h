#pragma once
// Reads an old Jet (Access 97/2000-2003) database through mdbtools' libmdb and copies every user
// table into a new project file. Old project files and the source databases of several importers
// come in this format; everything after the copy works on SQLite only.
//
// The source is opened read-only and never written. libmdb trusts what it reads, so the table
// definitions are checked against the file first, and the whole read runs in a child process
// (orvanta-cli mdb-read) with memory and time limits: a file that still makes libmdb crash, loop
// or allocate without end is refused with a message, and this process goes on. The child writes
// the target under a temporary name beside it, which is renamed into place only when the whole
// copy has committed, so a damaged source or a failure midway leaves no output file behind.

#include "common/ChildRun.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orv {
class Messenger;
class Progress;
} // namespace orv

namespace orv::db {

struct LegacyMdbImportOptions {
    QString sourcePath; // the .mdb
    QString targetPath; // the .tkdb to create; empty: beside the source with the extension .tkdb
    bool overwrite = false; // replace an existing target (the caller has asked the user)
    // The program the read runs in (empty: orvanta-cli beside the running program) and its limits
    // (all zero: worked out from the source's size).
    QString readerProgram;
    ChildLimits limits;
};

struct LegacyMdbTableInfo {
    QString name;
    qint64 rows = 0;
};

struct LegacyMdbImportResult {
    bool ok = false;
    QString targetPath;
    QList<LegacyMdbTableInfo> tables;
    qint64 totalRows = 0;
};

class LegacyMdbReader {
public:
    // Jet format of a file whose header has been checked.
    enum class Format { Jet3, Jet4, Ace };

    // Copies every user table of the source into a new file. Reports failures through the
    // messenger (one Turkish message) and returns ok = false; never throws for a bad source.
    // The read itself runs in a child process; leftovers of an earlier killed run are removed first.
    static LegacyMdbImportResult importFile(const LegacyMdbImportOptions& options, Messenger& messenger,
                                            Progress& progress);

    // The child's work, in this process: reads the source into a new database at outPath (no
    // temporary name, no rename; the caller throws the file away on failure).
    static LegacyMdbImportResult copyInto(const QString& source, const QString& outPath, Messenger& messenger,
                                          Progress& progress);

    // The limits of the child for a source of this many bytes.
    static ChildLimits limitsFor(qint64 sourceSize);

    // Removes the temporary files of earlier runs for this target that no run holds any more;
    // returns how many went.
    static int removeLeftovers(const QString& targetPath);
    // The name pattern of those temporary files (".NAME.tkdb.XXXXXX.part").
    static QString partPattern(const QString& targetPath);

    // "Eski proje dosyası bozuk: <tablo>, <neden>".
    static QString damagedMessage(const QString& table, const QString& reason);

    // The .tkdb beside a .mdb: same folder, same base name.
    static QString defaultTargetPath(const QString& sourcePath);

    // Checks the Jet header and the file size before anything is handed to libmdb, which trusts
    // what it reads. Returns the format, or nothing for a file that is not a whole Jet database.
    static std::optional<Format> checkHeader(const QString& path);

    // Jet date serial (days since 1899-12-30, the time as the fraction) as stored ISO text:
    // "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when the value has a time of day. The legacy empty
    // date (0.0) and values outside the engine's range (years 100 to 9999) give a null string.
    static QString jetDateToIso(double serial);

    // The text every bad source is reported with.
    static QString notADatabaseMessage(const QString& path);
};

} // namespace orv::db
