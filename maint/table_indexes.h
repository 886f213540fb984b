#pragma once

#include "data/schema.h"

namespace ravaru {

// Rebuilds the key and the secondary indexes of one table of the store on Kdb1 as the
// schema describes them, in one transaction: when anything fails (a missing table or field,
// rows with equal keys that the key refuses) the table is left exactly as it was, rows and
// indexes alike. Throws DbError with the engine's text.
//
// Every index of the table that is not a key is dropped and the schema's secondary indexes
// are created afresh (plain indexes in the store's collation, `idx_desc` descending). Text
// columns declared without the Hungarian collation (data/text_collation.h) take it: PostgreSQL
// alters them in place, SQLite declares the table anew as below. The key:
//  - PostgreSQL drops the key constraints and adds the key again;
//  - SQLite cannot add a key to an existing table: a table whose key is already the schema's
//    and whose text columns sort in Hungarian has it rebuilt in place (REINDEX); any other table (no key, or
//    another one) steps aside for a table declared by the schema over the same columns, which takes over its
//    name and its rows.
void rebuildTableIndexes(const schema::Table& table);

// The indexes of a table that are not keys, dropped for the time of a change to every row
// and created again exactly as they were. PostgreSQL writes a new version of every row an
// UPDATE touches into every index of the table, so with the indexes in place the upkeep of
// indexes is by far the largest part of such a change.
//
// Drop inside the transaction of the change, so that a failure brings the indexes back with
// everything else; restore after its commit, when the indexes need to hold the rows' current
// versions only.
class IndexesSetAside {
public:
    explicit IndexesSetAside(const QString& table); // drops them
    void restore();                                 // creates them again, in a transaction

private:
    QStringList m_definitions;
};

// Gives back the space of the old row versions that the changes to every row left behind
// (PostgreSQL keeps one per UPDATE until the table is vacuumed); nothing to do on SQLite,
// which changes rows in place. Must run outside a transaction. A failure is of no
// consequence and is not reported.
void compactTable(const QString& table);

} // namespace ravaru
