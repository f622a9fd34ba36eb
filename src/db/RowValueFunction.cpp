/*
 * Backs two SQL functions of one connection with a RowValueFunction object, which each function
 * receives as its user data. The calc function, called from a WHERE clause, passes the row's other
 * arguments to the compute callback and appends the returned values under the row id. The value
 * function, called from SET, looks those values up by id and column. Rows are kept in arrival
 * order, then sorted and de-duplicated at the first look-up after any out-of-order id. The
 * destructor removes both functions.
 */
#include "db/RowValueFunction.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>
#include <sqlite3.h>

namespace orv::db {
namespace {

// A null pointer or null variant gives NULL, and integer-like types (bool as 0/1) give an integer.
// Floating types give a real, and anything else gives its string as UTF-8 text; SQLITE_TRANSIENT
// makes the engine copy the text before the local buffer is freed.
void resultOf(sqlite3_context* ctx, const QVariant* v)
{
    if (!v || v->isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v->typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, v->toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v->toDouble());
        return;
    default: {
        const QByteArray text = v->toString().toUtf8();
        sqlite3_result_text(ctx, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// An unknown id or a column outside 0..m_columns-1 gives NULL.
void rowValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* self = static_cast<RowValueFunction*>(sqlite3_user_data(ctx));
    resultOf(ctx, self->find(sqlite3_value_int64(argv[0]), sqlite3_value_int(argv[1])));
}

void rowCalc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1) {
        sqlite3_result_error(ctx, "row id missing", -1);
        return;
    }
    auto* self = static_cast<RowValueFunction*>(sqlite3_user_data(ctx));
    // Nothing may leave a callback of the engine as an exception; the statement fails instead.
    try {
        // The id is argv[0]; FunctionArgs sees only the arguments after it, so its index 0 is the
        // SQL call's second argument.
        sqlite3_result_int(ctx, self->calc(sqlite3_value_int64(argv[0]), FunctionArgs(argv + 1, argc - 1)) ? 1 : 0);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

bool FunctionArgs::isNull(int index) const
{
    return sqlite3_value_type(m_values[index]) == SQLITE_NULL;
}

qint64 FunctionArgs::int64(int index) const
{
    return sqlite3_value_int64(m_values[index]);
}

double FunctionArgs::real(int index) const
{
    return sqlite3_value_double(m_values[index]);
}

QVariant FunctionArgs::value(int index) const
{
    sqlite3_value* v = m_values[index];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        // The text is built from its byte count rather than up to a terminator, so embedded NUL
        // characters survive.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        // A zero-length blob may come back as a null pointer; it becomes an empty QByteArray.
        return QVariant(p ? QByteArray(p, sqlite3_value_bytes(v)) : QByteArray());
    }
    default:
        return QVariant();
    }
}

RowValueFunction::RowValueFunction(Connection& connection, QString name, int columns, Compute compute)
    : m_connection(connection), m_name(name.toUtf8()), m_calcName(name.toUtf8() + "_calc"), m_columns(columns),
      m_compute(std::move(compute))
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Geçersiz işlev adı: %1").arg(name));
    sqlite3* db = connection.handle();
    // A count of -1 lets name_calc take any number of arguments. SQLITE_DIRECTONLY allows both
    // functions only in top-level SQL, not in triggers or views.
    if (sqlite3_create_function_v2(db, m_name.constData(), 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, rowValue, nullptr,
                                   nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(db, m_calcName.constData(), -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, rowCalc,
                                      nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

RowValueFunction::~RowValueFunction()
{
    sqlite3* db = m_connection.handle();
    // Registering with null callbacks deletes the functions; the results are ignored.
    sqlite3_create_function_v2(db, m_name.constData(), 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, m_calcName.constData(), -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool RowValueFunction::calc(qint64 id, const FunctionArgs& args)
{
    std::optional<std::vector<QVariant>> values = m_compute(args);
    if (!values)
        return false;
    // Short results are padded with null variants and long ones cut, so find can index every
    // column below m_columns. For example, with 3 columns and 2 values returned, column 2 is
    // written as NULL.
    values->resize(static_cast<size_t>(m_columns));
    // An id not above the previous one breaks the order: ids 5, 7, 6 clear m_sorted.
    if (!m_rows.empty() && id <= m_rows.back().id)
        m_sorted = false;
    m_rows.push_back({id, std::move(*values)});
    return true;
}

const QVariant* RowValueFunction::find(qint64 id, int column)
{
    if (!m_sorted) {
        // The last values of an id count, as writing the rows one after another would leave them.
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
        std::vector<Row> unique;
        unique.reserve(m_rows.size());
        for (Row& r : m_rows) {
            if (!unique.empty() && unique.back().id == r.id)
                unique.back() = std::move(r);
            else
                unique.push_back(std::move(r));
        }
        m_rows = std::move(unique);
        m_sorted = true;
        m_last = 0;
    }
    if (m_rows.empty() || column < 0 || column >= m_columns)
        return nullptr;
    // Checks the last row first (several columns of one row), then the next row (a pass in id
    // order), and only then binary-searches. For example, after id 10 at index 3, id 11 at index 4
    // needs no search.
    size_t at = m_last;
    if (at >= m_rows.size() || m_rows[at].id != id) {
        if (at + 1 < m_rows.size() && m_rows[at + 1].id == id) {
            ++at;
        } else {
            const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id, [](const Row& r, qint64 v) { return r.id < v; });
            if (it == m_rows.end() || it->id != id)
                return nullptr;
            at = static_cast<size_t>(it - m_rows.begin());
        }
    }
    m_last = at;
    // The pointer stays valid only until the next calc, since push_back or the next sort may move
    // the rows.
    return &m_rows[at].values[static_cast<size_t>(column)];
}

} // namespace orv::db
