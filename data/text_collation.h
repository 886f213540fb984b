#pragma once

#include <QString>

namespace ravaru {

// Whether a text column of the store sorts, compares and is indexed in Hungarian order: it is
// declared with the collation of common/hungarian_collation.h. Stores made before text columns
// were declared so sort by code points (SQLite) or by the database's locale (PostgreSQL) until
// the maintenance tool rebuilds their tables. A missing column gives false.
bool columnSortsInHungarian(const QString& connectionName, const QString& table, const QString& column);

// The same for every text column of the schema's table that the store has.
bool tableSortsInHungarian(const QString& connectionName, const QString& table);

} // namespace ravaru
