/*
 * Registers the user list command. The administrator right is checked each time the command runs,
 * not when it is registered.
 */
#include "users/user_commands.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "data/command_host.h"
#include "users/user_list.h"

namespace ravaru {

void addUserCommands(CommandHost& host) {
    host.addCommand("aFelhasznalo", [&host] {
        if (!beall().rendszergazda)
            throw AppError(QStringLiteral("Nincs jogosultság a művelethez."));
        showUsers(host.dialogParent());
    });
}

} // namespace ravaru
