/*
 * Validates an edited user and writes it to the table, turning every outcome into an empty text or
 * a message to show.
 */
#include "users/user_edit_rules.h"

#include "common/app_error.h"
#include "users/user_table.h"

namespace ravaru {

QString checkUserInput(const UserRecord& user, const QString& confirmation) {
    // The empty check comes first, so an empty password with a different confirmation reads as
    // incomplete, not as wrong.
    if (user.jelszo.isEmpty())
        return kIncompleteUserMessage;
    if (user.jelszo != confirmation)
        return kWrongPasswordMessage;
    return {};
}

QString saveUser(const UserTable& table, const UserRecord& user, const QString& confirmation,
                 const std::optional<QString>& originalCode) {
    if (QString refusal = checkUserInput(user, confirmation); !refusal.isEmpty())
        return refusal;
    try {
        if (originalCode)
            table.update(*originalCode, user);
        else
            table.insert(user);
    } catch (const DbError&) {
        return kIncompleteUserMessage;
    }
    return {};
}

} // namespace ravaru
