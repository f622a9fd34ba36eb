#pragma once
// Read-only access to the database file another package wrote (a register database, an E-TAK
// file, …), whatever its engine. Importers never run their work on the source: they copy the
// tables they need into a scratch schema attached to the project connection (ScratchSchema) and
// number, join and derive there in SQL, then write the project in one transaction.
//
//   auto source = openSourceDatabase(path, progress);          // throws SourceError
//   if (auto t = source->table("malik")) …                      // names matched without case
//   source->forEachRow(t->name, [](const QVariantList& row) { …; return true; });
//   ScratchSchema scratch(project);                             // outside any transaction
//   scratch.copyTable(*source, "Malik", "MALIK", {"Tasno", "Sno", "Adı"});
//   project.execute("INSERT INTO KUTUK_B … FROM " + scratch.qualified("MALIK") + " …");
//
// Names: tables and columns are looked up without regard to case, with the Turkish letters folded
// (ı, I, İ and i are one letter), and keep their stored spelling in everything returned.
// Rows: in stored order (the order the engine keeps them in), values in the table's column order.
// Values: integers as qint64, floating numbers as double, texts as QString, dates and times as ISO
// text ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"), booleans as 0/1, binary data as QByteArray, and a
// null as a null QVariant.
// The file is never written: SQLite files are opened read-only, Jet files are decoded by the legacy
// reader into a private temporary copy that goes away with the object.

#include "common/Progress.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::importer {

// A source that cannot be opened or read, or a table an importer needs that it lacks. `message` is
// the Turkish text for the user. `cancelled`: the user stopped the reading (nothing to report).
struct SourceError {
    QString message;
    bool cancelled = false;
};

// "Kaynak veritabanı okunamadı: <dosya>"
QString unreadableSourceMessage(const QString& path);

// True when two table or column names are the same name (without case, Turkish letters folded).
bool sourceNamesMatch(const QString& a, const QString& b);

enum class SourceType { Integer, Real, Text, DateTime, Boolean, Blob };

struct SourceColumn {
    QString name;     // stored spelling
    SourceType type = SourceType::Text;
    QString declType; // the type as the file declares it ("LONG", "VARCHAR(50)", "DOUBLE", …)
};

struct SourceTable {
    QString name; // stored spelling
    std::vector<SourceColumn> columns;

    // Index of a column (without case), or -1.
    int columnIndex(const QString& column) const;
    const SourceColumn* column(const QString& column) const;
};

class SourceDatabase {
public:
    enum class Kind { Sqlite, Mdb };

    virtual ~SourceDatabase() = default;

    virtual Kind kind() const = 0;
    // The file as the user chose it.
    virtual QString path() const = 0;
    // User tables in stored spelling, in the file's catalog order.
    virtual QStringList tableNames() const = 0;
    // The table's columns, looked up without case; nothing when there is no such table.
    virtual std::optional<SourceTable> table(const QString& name) const = 0;
    // Calls fn with every row of the table in stored order until fn returns false. Throws
    // SourceError for a table that does not exist.
    virtual void forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const = 0;
    virtual qint64 rowCount(const QString& table) const = 0;

    // The stored spelling of a table, looked up without case.
    std::optional<QString> findTable(const QString& name) const;
    bool hasTable(const QString& name) const { return findTable(name).has_value(); }
};

// What the first bytes of a file say it is: an SQLite database, a Jet/ACE database, or neither.
std::optional<SourceDatabase::Kind> sniffSourceKind(const QString& path);

// Opens a source by its first bytes. Throws SourceError (unreadableSourceMessage) for a missing,
// unreadable, damaged or unknown file; the progress moves while a Jet file is decoded.
std::unique_ptr<SourceDatabase> openSourceDatabase(const QString& path, Progress& progress);

// A SQLite file opened read-only (test fixtures, sources converted earlier).
class SqliteSource : public SourceDatabase {
public:
    // Throws SourceError when the file is not a readable SQLite database.
    explicit SqliteSource(const QString& path);
    // `displayPath` is the name reported in messages and returned by path().
    SqliteSource(const QString& path, const QString& displayPath, Kind kind);
    ~SqliteSource() override;

    Kind kind() const override { return m_kind; }
    QString path() const override { return m_displayPath; }
    QStringList tableNames() const override;
    std::optional<SourceTable> table(const QString& name) const override;
    void forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const override;
    qint64 rowCount(const QString& table) const override;

    // The SQLite file the rows are read from (for MdbSource: its decoded copy).
    QString filePath() const;

protected:
    // Closes the file before a subclass removes it.
    void closeFile();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QString m_displayPath;
    Kind m_kind = Kind::Sqlite;
};

// A Jet (.mdb) file read through libmdb by the legacy reader, decoded once into a private
// temporary SQLite copy. A thin layer: all Jet knowledge stays in the legacy reader.
class MdbSource : public SqliteSource {
public:
    // Throws SourceError (unreadableSourceMessage, or cancelled).
    static std::unique_ptr<MdbSource> open(const QString& path, Progress& progress);
    ~MdbSource() override;

private:
    struct Private;
    MdbSource(std::unique_ptr<Private> decoded, const QString& path);
    std::unique_ptr<Private> m_private;
};

// A private scratch database attached to the project connection for the length of one import.
// SQLite keeps it in memory and spills it to a temporary file when it grows; it is detached and
// gone when the object is destroyed. Attach and detach happen outside any transaction (SQLite
// refuses both inside one), so make the ScratchSchema before the import's Transaction.
class ScratchSchema {
public:
    explicit ScratchSchema(db::Connection& project, const QString& schemaName = QStringLiteral("kaynak"));
    ~ScratchSchema();
    ScratchSchema(const ScratchSchema&) = delete;
    ScratchSchema& operator=(const ScratchSchema&) = delete;

    const QString& name() const { return m_name; }
    // The connection the scratch schema is attached to.
    db::Connection& project() const { return m_project; }
    // "kaynak"."TABLE", quoted for SQL.
    QString qualified(const QString& table) const;

    struct CopyResult {
        qint64 rows = 0;
        QStringList missingColumns; // asked for but absent from the source (created empty)
    };
    // Copies a source table (found without case) into the scratch schema as `as` (default: the
    // source's spelling), replacing a scratch table of that name. `columns` empty: every column in
    // its stored spelling; else exactly these columns in this spelling, each matched without case,
    // one the source lacks created with nulls. Column types follow the source (INTEGER, REAL, TEXT
    // for texts and dates, BLOB). Rows keep the stored order in the scratch table's rowid (1, 2, …).
    // Throws SourceError when the source has no such table; the progress steps once per 1000 rows
    // and a cancel throws SourceError{cancelled}.
    CopyResult copyTable(const SourceDatabase& source, const QString& table, const QString& as = {},
                         const QStringList& columns = {}, Progress* progress = nullptr);

private:
    db::Connection& m_project;
    QString m_name;
};

} // namespace orv::importer
