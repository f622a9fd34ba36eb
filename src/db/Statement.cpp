/*
 * Wraps one SQLite prepared statement on a Connection. The constructor prepares it and the
 * destructor finalizes it; the type can be moved but not copied. The bind methods turn Qt values
 * into SQLite values and throw DbError on any SQLite error; step and exec run the statement, and
 * the column readers see the row that the last step returned true for. Bindings survive reset
 * until clearBindings, so a statement can be rerun with new values by calling reset and then
 * binding again.
 */
#include "db/Statement.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace orv::db {

namespace {

[[noreturn]] void raise(sqlite3* db, int rc, const QString& context = {})
{
    // With a handle, the connection's last message is used; without one, the generic text for the
    // code. The context is added in brackets.
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        msg += QStringLiteral(" [") + context + QLatin1Char(']');
    throw DbError(msg, rc);
}

} // namespace

Statement::Statement(Connection& connection, const QString& sql) : m_conn(&connection)
{
    if (!connection.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    const QByteArray utf8 = sql.toUtf8();
    // A null tail pointer means only the first statement in the text is prepared, and the rest is
    // ignored.
    const int rc = sqlite3_prepare_v2(connection.handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // On error, prepare leaves the pointer null, and finalize accepts null.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        raise(connection.handle(), rc, sql.left(200));
    }
    // Empty or comment-only SQL prepares with no error but gives no statement. Rejecting it here
    // means the other methods always have a statement to work on.
    if (!m_stmt)
        throw DbError(QStringLiteral("Boş SQL ifadesi."));
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept : m_conn(other.m_conn), m_stmt(other.m_stmt)
{
    // Only the statement pointer is cleared, so the moved-from destructor finalizes nothing.
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this guard, moving an object into itself would finalize its own statement.
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_conn = other.m_conn;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans are stored as 0 or 1.
        return bindInt64(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return bindInt64(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(index, value.toDouble());
    case QMetaType::QDate:
        return bindText(index, value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        // Seconds precision with no time zone; milliseconds are dropped.
        return bindText(index, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT is needed because `b` is a local copy.
        const int rc = sqlite3_bind_blob(m_stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            raise(m_conn->handle(), rc);
        return *this;
    }
    default:
        // Any other type is bound as its toString() text.
        return bindText(index, value.toString());
    }
}

Statement& Statement::bind(const QString& name, const QVariant& value)
{
    const int idx = parameterIndex(name);
    // An unknown name throws rather than leaving the parameter silently unbound.
    if (idx == 0)
        throw DbError(QStringLiteral("Parametre bulunamadı: ") + name);
    return bind(idx, value);
}

Statement& Statement::bindNull(int index)
{
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        raise(m_conn->handle(), rc);
    return *this;
}

Statement& Statement::bindInt64(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        raise(m_conn->handle(), rc);
    return *this;
}

Statement& Statement::bindDouble(int index, double value)
{
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK)
        raise(m_conn->handle(), rc);
    return *this;
}

Statement& Statement::bindText(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    const int rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        raise(m_conn->handle(), rc);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

QString Statement::parameterName(int index) const
{
    const char* n = sqlite3_bind_parameter_name(m_stmt, index);
    return n ? QString::fromUtf8(n) : QString();
}

int Statement::parameterIndex(const QString& name) const
{
    // The lookup runs in three stages: a name with a prefix is looked up as written; then ':', '@'
    // and '$' are tried in front of the bare name; then a case-insensitive scan runs. For example,
    // "kisiid" against ":KISIID" misses the first two and is found by the scan.
    if (name.isEmpty())
        return 0;
    const QChar first = name.at(0);
    if (first == QLatin1Char(':') || first == QLatin1Char('@') || first == QLatin1Char('$') || first == QLatin1Char('?'))
        return sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    for (const char* prefix : {":", "@", "$"}) {
        const int idx = sqlite3_bind_parameter_index(m_stmt, (QByteArray(prefix) + name.toUtf8()).constData());
        if (idx)
            return idx;
    }
    // Parameter names are matched without regard to case, as the old engine did.
    const int n = parameterCount();
    for (int i = 1; i <= n; ++i) {
        QString pn = parameterName(i);
        // Nameless "?" parameters have no name and are skipped. The first character, the prefix,
        // is dropped before comparing.
        if (pn.size() > 1 && pn.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is read before the reset so the reset cannot overwrite it. The reset leaves the
    // statement ready to run again.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_conn->handle()));
    sqlite3_reset(m_stmt);
    throw DbError(msg, rc);
}

int Statement::exec()
{
    while (step()) {
    }
    // The count comes from the connection, so it reflects the last INSERT, UPDATE or DELETE that
    // completed there.
    return sqlite3_changes(m_conn->handle());
}

void Statement::reset()
{
    // The result code is ignored, and the bindings stay in place.
    sqlite3_reset(m_stmt);
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnDeclType(int column) const
{
    const char* t = sqlite3_column_decltype(m_stmt, column);
    return t ? QString::fromUtf8(t) : QString();
}

int Statement::columnIndex(const QString& name) const
{
    // The first match wins.
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    // A NULL column gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return QVariant();
    }
}

qint64 Statement::int64(int column) const
{
    // A NULL reads as 0 here and in real().
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    // The text pointer is fetched before the byte count. A NULL gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

std::optional<QByteArrayView> Statement::textBytes(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The view does not own its bytes; they belong to the engine.
    return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Statement::blob(int column) const
{
    // A NULL and a zero-length blob both give an empty QByteArray.
    const void* p = sqlite3_column_blob(m_stmt, column);
    if (!p)
        return QByteArray();
    return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, column));
}

QString Statement::sql() const
{
    return QString::fromUtf8(sqlite3_sql(m_stmt));
}

} // namespace orv::db
