#pragma once

#include "data/schema.h"

namespace ravaru {

// Rebuilds the key and the secondary indexes of one table of the store on Kdb1 as the
// schema describes them, in one transaction: when anything fails (a missing table or field,
// rows with equal keys that the key refuses) the table is left exactly as it was, rows and
// indexes alike. Throws DbError with the engine's text.
//
// Every index of the table that is not a key is dropped and the schema's secondary indexes
// are created afresh (plain indexes in the store's collation, `idx_desc` descending). The key:
//  - PostgreSQL drops the key constraints and adds the key again;
//  - SQLite cannot add a key to an existing table: a table whose key is already the schema's
//    has it rebuilt in place (REINDEX); any other table is copied into a new table declared
//    the same way plus the key, which then takes the old one's place.
void rebuildTableIndexes(const schema::Table& table);

} // namespace ravaru
