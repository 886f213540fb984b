#pragma once

#include <QString>

namespace ravaru {

// Width of a password as users type it: longer texts are cut to it before they are stored.
inline constexpr int kPasswordWidth = 10;

// The stored form of a password: a salted, deliberately slow hash (Argon2id, libsodium's
// crypto_pwhash_str), from which the password cannot be read back. An empty password has no
// stored form (empty). Throws AppError when the machine lacks the memory the hash needs.
QString hashPassword(const QString& password);

// Whether `typed` is the password whose stored form is `stored`. An empty stored form matches
// nothing, not even an empty text; letter case counts.
bool passwordMatches(const QString& stored, const QString& typed);

// Whether the text is a stored form made by hashPassword (and not a password kept as typed by
// an older version of the program).
bool isPasswordHash(const QString& text);

} // namespace ravaru
