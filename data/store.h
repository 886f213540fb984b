#pragma once

#include "common/connection.h"

#include <QStringList>

namespace ravaru {

// Opens the named connection on a registry store. A store without any table is new: it is
// created complete (every table with its indexes and seed rows) before the call returns.
// A store that holds tables but no registry table is refused and never changed.
// Throws DbError with a message naming the store. A new SQLite store that cannot be created
// (a full disk, a folder that admits no file) leaves no file behind.
QSqlDatabase openStore(const QString& connectionName, const DbLocation& location);

// Makes `location` a complete store when it is new; used for the default data folders
// that a fresh installation writes into the settings file. Creates a missing folder.
void ensureStore(const DbLocation& location);

// Table names of the store, lower case, without system tables.
QStringList storeTables(const QString& connectionName);

// Creates every table of the schema, its indexes and its seed rows in one transaction, unless
// the store holds tables by the time the transaction starts. Programs that create the same
// store at once take turns, so exactly one of them creates it and the others find it.
void createCompleteStore(const QString& connectionName);

} // namespace ravaru

namespace ravaru {

// Field names of a table of the store, lower case, in table order; empty for a missing table.
QStringList storeColumns(const QString& connectionName, const QString& table);

} // namespace ravaru
