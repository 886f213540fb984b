#pragma once

#include "common/connection.h"

namespace ravaru {

// Users' passwords in table felhasznalo: a store made by this version keeps only their hashes
// (column jelszo_hash); an older store keeps them as typed in column jelszo until the
// maintenance tool's upgrade adds the hash column, or until each user's next login.

// Whether the store has the column for the hashes.
bool storeHashesPasswords(const QString& connection = kRavaruConnection);

// Adds the hash column when it is missing and replaces every password kept as typed by its
// hash. Throws DbError with the engine's text.
void hashPlainPasswords(const QString& connection = kRavaruConnection);

} // namespace ravaru
