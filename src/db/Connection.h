#pragma once
// The one connection to a project file (SQLite). This adapter and Statement are the only code that
// speaks to the engine; everything else goes through these classes.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace orv::db {

class Statement;

struct ColumnInfo {
    QString name;
    QString declType; // as declared ("INTEGER", "DOUBLE", "MEMO", "VARCHAR(50)", …)
    bool notNull = false;
    bool primaryKey = false;
    QVariant defaultValue;
};

class Connection {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    Connection() = default;
    explicit Connection(const QString& path, Mode mode = Mode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    // Opens the file; raises DbError with the engine's message on failure. A file that is not a
    // database is detected here (the header is read at once), not at the first query.
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one or more statements without parameters (schema text, PRAGMAs).
    void execScript(const QString& sql);
    // Runs one statement with bound values; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Calls fn for every row.
    void forEach(const QString& sql, const QVariantList& params, const std::function<void(Statement&)>& fn);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    // Names of tables (without SQLite's internal ones) and of views.
    QStringList tableNames() const;
    QStringList viewNames() const;
    // Case-insensitive look-ups, as the old engine had them. Returns the stored spelling.
    std::optional<QString> findTable(const QString& name) const;
    std::optional<QString> findView(const QString& name) const;
    bool hasTable(const QString& name) const { return findTable(name).has_value(); }
    bool hasView(const QString& name) const { return findView(name).has_value(); }

    std::vector<ColumnInfo> columns(const QString& table) const;
    std::optional<ColumnInfo> column(const QString& table, const QString& name) const;
    bool columnExists(const QString& table, const QString& name) const { return column(table, name).has_value(); }
    // Type tests on the declared type, so the upgrade can test the shapes of old files.
    bool columnIsInteger(const QString& table, const QString& name) const;
    bool columnIsFloat(const QString& table, const QString& name) const;
    bool columnIsMemo(const QString& table, const QString& name) const;

    // Compaction.
    void vacuum();
    // Consistent copy of the open database into another file (online backup).
    void backupTo(const QString& targetPath) const;

    QString lastErrorMessage() const;
    sqlite3* handle() const { return m_db; }

    // Hook run on every newly opened connection (registered functions and collations).
    static void setOpenHook(std::function<void(Connection&)> hook);

    // Declared-type classification shared with the schema and the legacy reader.
    static bool isIntegerType(const QString& declType);
    static bool isFloatType(const QString& declType);
    static bool isMemoType(const QString& declType);

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

// All or nothing: BEGIN on construction, ROLLBACK on destruction unless commit() was called.
// Nested guards become savepoints, so a function that writes can always take its own guard.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Connection& m_conn;
    QString m_savepoint; // empty for the outermost guard
    bool m_active = false;
};

} // namespace orv::db
