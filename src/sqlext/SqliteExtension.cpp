// The loadable SQLite extension: the program's SQL functions and the TR collation for any SQLite
// tool, so that the views of a project read the same outside the program:
//     sqlite3 proje.tkdb
//     sqlite> .load /path/to/orvanta_sql
// Python: connection.enable_load_extension(True); connection.load_extension("/path/to/orvanta_sql").
// The functions themselves are the program's own (db/SqlFunctions.cpp, built here once more).
#include "db/SqlFunctions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = orv::db::addSqlFunctions(db);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("orvanta_sql: %s", sqlite3_errstr(rc));
    return rc;
}

} // namespace

// The entry point SQLite derives from the file name (orvanta_sql.so → sqlite3_orvantasql_init),
// and the generic one for tools that look for that name.
extern "C" __attribute__((visibility("default"))) int sqlite3_orvantasql_init(sqlite3* db, char** error,
                                                                             const sqlite3_api_routines* api)
{
    return init(db, error, api);
}

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                            const sqlite3_api_routines* api)
{
    return init(db, error, api);
}
