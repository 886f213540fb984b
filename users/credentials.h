#pragma once

#include "common/connection.h"

#include <QString>
#include <optional>

namespace ravaru {

struct TBeall;

// What a successful login gives the run.
struct UserRights {
    QString felhasznalo;
    bool rendszergazda = false;
    bool torzsSzerkeszt = false;
};

inline const QString kInvalidLoginMessage = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");
inline const QString kPasswordsDifferMessage = QStringLiteral("A megadott jelszavak nem egyezőek");
inline const QString kPasswordChangedMessage = QStringLiteral("Jelszó változtatás kész.");

// The rights of the user whose code and password both equal the typed texts exactly (letter
// case included), or nothing. A user without a stored password never matches, and neither does
// a text wider than its field. Throws DbError when table felhasznalo cannot be read.
std::optional<UserRights> checkCredentials(const QString& code, const QString& password,
                                           const QString& connection = kRavaruConnection);

// Fills the user name and the two rights of the settings record.
void applyRights(const UserRights& rights, TBeall& record);

// The credential check of the login dialog: on success fills the record and returns true;
// otherwise shows "Érvénytelen felhasználó, vagy jelszó" and returns false.
bool verifyLogin(const QString& code, const QString& password, TBeall& record,
                 const QString& connection = kRavaruConnection);

enum class PasswordChange { Refused, Cancelled, Mismatch, Changed };

// A user changes his own password: the code and current password are checked as at login
// (which fills the record), the new password is asked twice through the input box and stored
// cut to the field width. Every outcome but a cancelled prompt is shown to the user.
// Throws DbError when the table cannot be read or written.
PasswordChange changeOwnPassword(const QString& code, const QString& currentPassword, TBeall& record,
                                 const QString& connection = kRavaruConnection);

} // namespace ravaru
