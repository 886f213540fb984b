#pragma once

#include "users/user_record.h"

#include <QString>
#include <optional>

namespace ravaru {

class UserTable;

inline const QString kIncompleteUserMessage = QStringLiteral("Hiányos adat megadás");
inline const QString kWrongPasswordMessage = QStringLiteral("Hibás jelszó megadás");

// The message that refuses the edited user before anything is stored, or an empty text:
// the password must not be empty and must equal its confirmation exactly.
QString checkUserInput(const UserRecord& user, const QString& confirmation);

// "OK" of the user edit dialog: checks the input and stores the user, as a new row when
// `originalCode` is empty, otherwise in place of the row with that code. Returns an empty text
// when the row was stored, or the message to show; nothing is stored then. Any refusal of the
// engine (a missing or already used code, among others) reads "Hiányos adat megadás".
QString saveUser(const UserTable& table, const UserRecord& user, const QString& confirmation,
                 const std::optional<QString>& originalCode);

} // namespace ravaru
