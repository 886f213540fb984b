#pragma once

#include "master/client_list_outputs.h"

namespace ravaru {

class CommandHost;

// Adds the master-data commands to the window: the five simple lists and the clients list,
// each in browse mode; the clients list prints through `clientOutputs`.
void addMasterCommands(CommandHost& host, const ClientListOutputs& clientOutputs = {});

} // namespace ravaru
