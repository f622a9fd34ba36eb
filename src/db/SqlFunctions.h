#pragma once
// SQL functions and the collation that the project's SQL relies on, registered on every connection
// (Connection::open calls registerSqlFunctions):
//   ROUNDHE(x [, n])   half-to-even rounding to n decimals on the decimal digits (SQLite's round()
//                      rounds half away from zero: never use it for amounts)
//   IIF(c, a, b)       a when c is true, else b (the engine's own where it has one)
//   CONCAT(a, b, …)    concatenation that skips NULLs, the old engine's `&`; `||` stays
//                      NULL-propagating like the old `+`
//   YEAR(d), MONTH(d), DAY(d)   parts of a stored ISO date ("YYYY-MM-DD…"), NULL for anything else
//   DATESERIAL(y, m, d)         ISO date text; months and days out of range roll over as the old
//                               engine did (month 13 → January of the next year, day 0 → last day
//                               of the previous month)
//   TR_UPPER(s), TR_LOWER(s)    Turkish case mapping
//   COLLATE TR                  Turkish alphabetical order without regard to case. For ORDER BY and
//                               single-table comparisons; in a join condition use
//                               TR_UPPER(a) = TR_UPPER(b) instead: SQLite's join Bloom filter
//                               (3.38 and later) assumes equal texts have equal byte lengths, so
//                               "kadın" would never meet "KADIN" there.
// The same functions come as a loadable extension for other SQLite tools (README: `.load`), built
// from this implementation, so the project's views read the same in the sqlite3 shell.

struct sqlite3;

namespace orv::db {

class Connection;

void registerSqlFunctions(Connection& connection);
// Registers them on a raw handle; the first SQLite error code, SQLITE_OK (0) when all went well.
int addSqlFunctions(sqlite3* db);

} // namespace orv::db
