// The Hungarian collation and UPPER/LOWER as a loadable SQLite extension, for tools outside the
// programs that write a store or check it: sqlite3 ravaru.sqlite -cmd '.load <path>/ravaru_hungarian'
#include "common/hungarian_collation.h"

#include <sqlite3.h>

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char**,
                                                                             const sqlite3_api_routines*) {
    ravaru::registerSqliteFunctions(db);
    return SQLITE_OK;
}
