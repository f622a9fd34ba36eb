// One implementation of the project's SQL functions for two builds: the program registers them on
// each connection, and the loadable extension (src/sqlext/, built with ORV_SQLITE_EXTENSION) gives
// them to any SQLite tool; there the engine's calls go through the routines the tool hands over.
#include "db/SqlFunctions.h"

#include "common/Rounding.h"
#include "common/TurkishText.h"

#ifdef ORV_SQLITE_EXTENSION
#include <sqlite3ext.h>
// In the extension build this declares the API routine table that the loader fills in, so every
// sqlite3_* call below goes through the routines the host tool hands over.
SQLITE_EXTENSION_INIT3
#else
#include "db/Connection.h"
#include "db/DbError.h"

#include <sqlite3.h>
#endif

#include <QDate>
#include <cmath>
#include <string>

namespace orv::db {
namespace {

QString valueText(sqlite3_value* v)
{
    // The text pointer is fetched before the byte count, so the length describes the UTF-8 form
    // that was just produced. A NULL gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `u` is destroyed when this returns.
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void roundHe(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL value or a NULL decimal count gives NULL. The one-argument form rounds to 0 decimals.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    switch (type) {
    case SQLITE_INTEGER:
        // An integer has no fractional digits, so it comes back unchanged whatever the decimal
        // count, even a negative one.
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, rounding::roundHalfEven(sqlite3_value_double(argv[0]), decimals));
        return;
    // Text and blob values go through the text rounding. When it reports failure (ok false), the
    // result is NULL; otherwise its text is returned as REAL.
    default: {
        bool ok = false;
        const QString r = rounding::roundHalfEvenText(valueText(argv[0]), decimals, &ok);
        if (!ok) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_double(ctx, r.toDouble());
    }
    }
}

bool truthy(sqlite3_value* v)
{
    // Anything that is neither NULL nor an integer is read as a double. Text that does not start
    // with a number reads as 0.0 and is false; text "2" is true.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    default:
        return sqlite3_value_double(v) != 0.0;
    }
}

void iif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Both branches were already evaluated as arguments. Only the chosen value is copied into the
    // result.
    sqlite3_result_value(ctx, truthy(argv[0]) ? argv[1] : argv[2]);
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i) {
        // NULLs are skipped rather than propagated. CONCAT(NULL, NULL), and CONCAT() with no
        // arguments, both give empty text, not NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        // Numbers are turned into their text form here, before the bytes are appended.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        if (p)
            out.append(p, static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
    }
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// Reads "YYYY-MM-DD" at the start of a stored value.
QDate storedDate(sqlite3_value* v)
{
    // Only TEXT storage is read. A date held as a number gives an invalid QDate, and the callers
    // turn that into NULL.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return {};
    const QString s = valueText(v).trimmed();
    // Only the first ten characters are parsed, so a date followed by a time still reads.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

template <int Part>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDate d = storedDate(argv[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Part 0 gives the year, 1 the month and 2 the day.
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void dateSerial(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    int y = sqlite3_value_int(argv[0]);
    const int m = sqlite3_value_int(argv[1]);
    const int d = sqlite3_value_int(argv[2]);
    // Year 29 becomes 2029, year 30 becomes 1930, and 100 or more stays as given.
    if (y >= 0 && y < 30)
        y += 2000; // the old engine's two-digit years
    else if (y >= 30 && y < 100)
        y += 1900;
    // The date is built from January 1, then months are added, then days. For example, month 13
    // moves 12 months on to January of the next year, and day 0 subtracts one day, giving the last
    // day of the month before.
    const QDate date = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
    // Years outside 1..9999 are refused, so the ISO text always has four year digits.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, date.toString(Qt::ISODate));
}

template <bool Upper>
void caseMap(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueText(argv[0]);
    resultText(ctx, Upper ? turkish::toUpper(s) : turkish::toLower(s));
}

int collateTr(void*, int n1, const void* p1, int n2, const void* p2)
{
    // Both texts come with byte lengths and are not NUL-terminated, so the lengths must be passed
    // on.
    return turkish::collateUtf8(static_cast<const char*>(p1), n1, static_cast<const char*>(p2), n2);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

int add(sqlite3* db, const char* name, int args, Fn fn)
{
    // SQLITE_DETERMINISTIC lets SQLite use these functions in indexes and in constant folding. No
    // user data or destructor is attached.
    return sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn, nullptr, nullptr,
                                      nullptr);
}

} // namespace

int addSqlFunctions(sqlite3* db)
{
    int rc = SQLITE_OK;
    // Only the first failing code is kept, and the later registrations are still attempted.
    const auto keep = [&rc](int result) {
        if (rc == SQLITE_OK)
            rc = result;
    };
    // One name is registered once per argument count; roundHe reads argc to tell the two forms
    // apart.
    keep(add(db, "ROUNDHE", 1, roundHe));
    keep(add(db, "ROUNDHE", 2, roundHe));
    // The built-in iif (SQLite 3.32 and later) evaluates only the branch it returns; keep it.
    if (sqlite3_libversion_number() < 3032000)
        keep(add(db, "IIF", 3, iif));
    // An argument count of -1 accepts any number of arguments.
    keep(add(db, "CONCAT", -1, concat));
    keep(add(db, "YEAR", 1, datePart<0>));
    keep(add(db, "MONTH", 1, datePart<1>));
    keep(add(db, "DAY", 1, datePart<2>));
    keep(add(db, "DATESERIAL", 3, dateSerial));
    keep(add(db, "TR_UPPER", 1, caseMap<true>));
    keep(add(db, "TR_LOWER", 1, caseMap<false>));
    keep(sqlite3_create_collation_v2(db, "TR", SQLITE_UTF8, nullptr, collateTr, nullptr));
    return rc;
}

#ifndef ORV_SQLITE_EXTENSION
void registerSqlFunctions(Connection& connection)
{
    // The error is raised with the connection's last message and SQLite error code.
    if (addSqlFunctions(connection.handle()) != SQLITE_OK)
        throw DbError(connection.lastErrorMessage(), sqlite3_errcode(connection.handle()));
}
#endif

} // namespace orv::db
