#pragma once

#include "common/sql_translator.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ravaru {

// The registry table keeps, in its column `kereso`, the eight fields that the quick search
// looks in, each in upper case as the database's UPPER gives it, joined by a control
// character (code 31). Triggers of the store recompute it whenever a record is inserted or
// one of the eight fields changes, whoever writes: this program, the maintenance tool or a
// statement typed into the free SQL window. A quick search then tests one column instead of
// folding eight fields of every row.

// The eight fields, in the order of the quick-search condition.
const QStringList& searchedFields();

// The column that holds them.
inline constexpr const char* kSearchColumn = "kereso";

// The condition "the folded fields contain the text" on the search column, equal in its rows
// to the quick-search condition of the eight fields. None when the column cannot give the same
// answer: a typed "%" or "_" may match across two fields, and so may the separator itself.
std::optional<QString> searchColumnCondition(const QString& text);

// Whether the store of the connection has the column and the triggers that keep it current.
bool storeHasSearchText(const QString& connectionName);

// Fills the column of every record and creates the triggers; the caller holds the
// transaction. The statements are the backend's own.
void installSearchText(const QString& connectionName);

// On PostgreSQL, a trigram index (extension pg_trgm) on the column, so that a search for a text
// of three letters or more reads only the records holding its letter triples. A server that
// refuses the extension leaves the store without the index: the search still gives the same
// rows, only slower, and the refusal is written to the program's log. Inside the caller's
// transaction the attempt is fenced by a savepoint, so a refusal never spoils the transaction.
// Nothing on SQLite. True when the index is there afterwards.
bool installTrigramIndex(const QString& connectionName);

// The triggers alone, for a store whose column is current: dropped while the table's columns
// change their declaration (PostgreSQL does not alter a column a trigger names), created again
// afterwards. Each returns whether the store had them (drop) and does nothing on SQLite.
bool dropSearchTriggers(const QString& connectionName);
void createSearchTriggers(const QString& connectionName);

} // namespace ravaru
