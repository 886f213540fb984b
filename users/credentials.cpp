/*
 * Checks a user's code and password against the user table and copies the resulting rights into
 * the settings record. checkCredentials only reads the table. verifyLogin adds the error message
 * and applyRights. changeOwnPassword runs verifyLogin first, so even a cancelled change leaves the
 * record filled from the current password.
 */
#include "users/credentials.h"

#include "common/beall.h"
#include "common/user_interaction.h"
#include "users/user_table.h"

namespace ravaru {

std::optional<UserRights> checkCredentials(const QString& code, const QString& password,
                                           const QString& connection) {
    const UserTable table(connection);
    // An unknown code and a wrong password both give nothing, so the caller cannot tell them
    // apart.
    const std::optional<UserRecord> user = table.find(code);
    // An empty stored password is NULL: it matches nothing, not even an empty field.
    if (!user || !table.passwordMatches(code, password))
        return std::nullopt;
    return UserRights{user->felhasznalo, user->rendszergazda, user->torzsSzerkeszt};
}

void applyRights(const UserRights& rights, TBeall& record) {
    record.torzsSzerkeszt = rights.torzsSzerkeszt;
    record.rendszergazda = rights.rendszergazda;
    record.felhasznalo = rights.felhasznalo;
}

bool verifyLogin(const QString& code, const QString& password, TBeall& record, const QString& connection) {
    const std::optional<UserRights> rights = checkCredentials(code, password, connection);
    if (!rights) {
        ui().showError(kInvalidLoginMessage);
        return false;
    }
    applyRights(*rights, record);
    return true;
}

PasswordChange changeOwnPassword(const QString& code, const QString& currentPassword, TBeall& record,
                                 const QString& connection) {
    // A refused login has already shown its message inside verifyLogin, so none is added here.
    if (!verifyLogin(code, currentPassword, record, connection))
        return PasswordChange::Refused;
    const std::optional<QString> first =
        ui().inputBox(QStringLiteral("Jelszó megadása"), QStringLiteral("Add meg az új jelszót"), QString());
    if (!first)
        return PasswordChange::Cancelled;
    const std::optional<QString> second =
        ui().inputBox(QStringLiteral("Megerősítés"), QStringLiteral("Add újra az új jelszót"), QString());
    if (!second)
        return PasswordChange::Cancelled;
    if (*first != *second) {
        ui().showError(kPasswordsDifferMessage);
        return PasswordChange::Mismatch;
    }
    // A fresh UserTable on the same connection stores the password; the record keeps the rights
    // read at the check.
    UserTable(connection).setPassword(code, *first);
    ui().showMessage(kPasswordChangedMessage);
    return PasswordChange::Changed;
}

} // namespace ravaru
