#pragma once

namespace ravaru {

class CommandHost;

// Adds "Felhasználók" to the window: the user list, for administrators only.
void addUserCommands(CommandHost& host);

} // namespace ravaru
