#include "db/Connection.h"

#include "db/DbError.h"
#include "db/SqlFunctions.h"
#include "db/Statement.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <atomic>

namespace orv::db {

namespace {

// A function-local static, so the hook exists before first use. It is set through setOpenHook and
// run after every successful open on any connection.
std::function<void(Connection&)>& openHook()
{
    static std::function<void(Connection&)> hook;
    return hook;
}

// Shared by all connections, so every nested savepoint gets a distinct name. For example, the
// second nested Transaction ever made is named orv_sp_2.
std::atomic<int> g_savepointCounter{0};

} // namespace

Connection::Connection(const QString& path, Mode mode)
{
    open(path, mode);
}

Connection::~Connection()
{
    close();
}

// The moved-from object keeps a null handle, so its destructor closes nothing.
Connection::Connection(Connection&& other) noexcept : m_db(other.m_db), m_path(std::move(other.m_path))
{
    other.m_db = nullptr;
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        other.m_db = nullptr;
    }
    return *this;
}

void Connection::open(const QString& path, Mode mode)
{
    // Reopening first releases the current handle; after a failed open the object is left closed.
    close();
    // URI names are understood so that ATTACH can open a second file read-only ("file:…?mode=ro");
    // the main file is always given as an absolute path, which is never read as a URI.
    int flags = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI;
    // FULLMUTEX opens the handle in serialized mode, so SQLite itself locks each call on this
    // connection.
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure. Its message is preferred, and the
        // handle must still be closed.
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg, rc);
    }
    m_db = db;
    m_path = path;
    // Extended codes make DbError carry the detailed result code rather than the primary one.
    sqlite3_extended_result_codes(m_db, 1);
    // A locked database is retried for up to 5000 ms before a statement reports busy.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        // Reading the schema fails at once on a file that is not a database.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        execScript(QStringLiteral("PRAGMA foreign_keys=OFF;"));
        registerSqlFunctions(*this);
        if (openHook())
            openHook()(*this);
    } catch (...) {
        // Any failure in the setup closes the handle before rethrowing, so a half-configured
        // connection is never kept.
        close();
        throw;
    }
}

void Connection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::execScript(const QString& sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    char* err = nullptr;
    // sqlite3_exec runs every statement in the string in turn, which Transaction::rollback relies
    // on for its two-statement script. The error text it allocates is freed with sqlite3_free.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(msg, rc);
    }
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.exec();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    // Only the first column of the first row is returned. With no row, the result is an invalid
    // QVariant, which findTable and findView read as "not found".
    if (st.step())
        return st.value(0);
    return QVariant();
}

void Connection::forEach(const QString& sql, const QVariantList& params, const std::function<void(Statement&)>& fn)
{
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step())
        fn(st);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    // Counts only the rows changed by the most recent INSERT, UPDATE or DELETE on this handle.
    return sqlite3_changes(m_db);
}

bool Connection::inTransaction() const
{
    // SQLite leaves autocommit mode only inside an explicit transaction, so 0 means BEGIN is in
    // effect.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QStringList Connection::tableNames() const
{
    QStringList out;
    auto* self = const_cast<Connection*>(this);
    // The underscore is escaped because LIKE treats "_" as any single character. Unescaped, the
    // pattern would also hide a table named "sqliteX".
    self->forEach(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                  {}, [&](Statement& st) { out << st.text(0); });
    return out;
}

QStringList Connection::viewNames() const
{
    QStringList out;
    auto* self = const_cast<Connection*>(this);
    self->forEach(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' ORDER BY name"), {},
                  [&](Statement& st) { out << st.text(0); });
    return out;
}

std::optional<QString> Connection::findTable(const QString& name) const
{
    auto* self = const_cast<Connection*>(this);
    // NOCASE lets "parsel" find "Parsel". The stored spelling is what gets returned.
    const QVariant v = self->scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE"), {name});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> Connection::findView(const QString& name) const
{
    auto* self = const_cast<Connection*>(this);
    const QVariant v = self->scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' AND name = ?1 COLLATE NOCASE"), {name});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::vector<ColumnInfo> Connection::columns(const QString& table) const
{
    std::vector<ColumnInfo> out;
    auto* self = const_cast<Connection*>(this);
    self->forEach(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"), {table},
                  [&](Statement& st) {
                      ColumnInfo c;
                      c.name = st.text(0);
                      c.declType = st.text(1);
                      c.notNull = st.int64(2) != 0;
                      c.defaultValue = st.value(3);
                      c.primaryKey = st.int64(4) != 0;
                      out.push_back(c);
                  });
    return out;
}

std::optional<ColumnInfo> Connection::column(const QString& table, const QString& name) const
{
    // The first case-insensitive name match wins.
    for (const auto& c : columns(table))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

bool Connection::isIntegerType(const QString& declType)
{
    // The declared type is trimmed and upper-cased first. For example, " int(11) " becomes
    // "INT(11)", which starts with "INT" and so counts as an integer.
    const QString t = declType.trimmed().toUpper();
    return t.startsWith(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("SHORT") ||
           t == QLatin1String("BYTE") || t == QLatin1String("SMALLINT") || t == QLatin1String("BIGINT") ||
           t == QLatin1String("TINYINT") || t == QLatin1String("COUNTER") || t == QLatin1String("AUTOINCREMENT") ||
           t == QLatin1String("LOGICAL") || t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN") ||
           t == QLatin1String("YESNO") || t.startsWith(QLatin1String("INTEGER"));
}

bool Connection::isFloatType(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    // Prefix tests accept declarations with sizes, such as "DECIMAL(10,2)" or "DOUBLE PRECISION".
    // SINGLE, CURRENCY and MONEY must match exactly.
    return t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("FLOAT")) ||
           t.startsWith(QLatin1String("REAL")) || t == QLatin1String("SINGLE") || t.startsWith(QLatin1String("NUMERIC")) ||
           t.startsWith(QLatin1String("DECIMAL")) || t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY");
}

bool Connection::isMemoType(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    return t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT") || t == QLatin1String("LONGCHAR") ||
           t == QLatin1String("NOTE");
}

bool Connection::columnIsInteger(const QString& table, const QString& name) const
{
    const auto c = column(table, name);
    return c && isIntegerType(c->declType);
}

bool Connection::columnIsFloat(const QString& table, const QString& name) const
{
    const auto c = column(table, name);
    return c && isFloatType(c->declType);
}

bool Connection::columnIsMemo(const QString& table, const QString& name) const
{
    const auto c = column(table, name);
    return c && isMemoType(c->declType);
}

void Connection::vacuum()
{
    execScript(QStringLiteral("VACUUM"));
}

void Connection::backupTo(const QString& targetPath) const
{
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(targetPath.toUtf8().constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(target);
        throw DbError(msg, rc);
    }
    // Both sides use the "main" schema, so only the main file is copied, not any attached
    // database.
    sqlite3_backup* b = sqlite3_backup_init(target, "main", m_db, "main");
    if (!b) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw DbError(msg);
    }
    do {
        // Copies 256 pages per step. On BUSY or LOCKED it sleeps 20 ms and tries again; the loop
        // ends on DONE or on any other code.
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    const int finalRc = sqlite3_errcode(target);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    // Fails when the copy did not reach DONE or when the target handle reports an error after
    // finish.
    if (rc != SQLITE_DONE || (finalRc != SQLITE_OK && finalRc != SQLITE_DONE))
        throw DbError(msg, finalRc);
}

QString Connection::lastErrorMessage() const
{
    // The raw SQLite message and code are passed through userMessageFor. Without a handle the
    // result is empty.
    return m_db ? userMessageFor(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db)) : QString();
}

void Connection::setOpenHook(std::function<void(Connection&)> hook)
{
    openHook() = std::move(hook);
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : m_conn(connection)
{
    // Inside an open transaction a uniquely named savepoint nests the work. Otherwise BEGIN
    // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so later writes do
    // not fail midway on a lock.
    if (m_conn.inTransaction()) {
        m_savepoint = QStringLiteral("orv_sp_%1").arg(++g_savepointCounter);
        m_conn.execScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_conn.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection reports its own state next time.
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    // An outer transaction commits. A nested one only releases its savepoint, leaving the final
    // commit to the enclosing transaction.
    if (m_savepoint.isEmpty())
        m_conn.execScript(QStringLiteral("COMMIT"));
    else
        m_conn.execScript(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // The flag is cleared before any SQL runs, so a throwing rollback is not attempted again by
    // the destructor.
    m_active = false;
    if (m_savepoint.isEmpty()) {
        // ROLLBACK is skipped when the connection is already back in autocommit, where it would
        // fail with no transaction active.
        if (m_conn.inTransaction())
            m_conn.execScript(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the work but keeps the savepoint on the stack. The following RELEASE
        // removes it, leaving the outer transaction as it was.
        m_conn.execScript(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint + QStringLiteral("; RELEASE SAVEPOINT ") +
                          m_savepoint);
    }
}

} // namespace orv::db
