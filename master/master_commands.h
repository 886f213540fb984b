#pragma once

namespace ravaru {

class CommandHost;

// Adds the master-data commands to the window: the five simple lists and the clients list,
// each in browse mode.
void addMasterCommands(CommandHost& host);

} // namespace ravaru
