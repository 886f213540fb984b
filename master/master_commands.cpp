/*
 * Registers the commands that open the five master lists and the clients list with a CommandHost.
 * Each command captures the host by reference, so the host must outlive its commands, and it asks
 * the host for the dialog parent only when run.
 */
#include "master/master_commands.h"

#include "data/command_host.h"
#include "master/master_entry_points.h"

namespace ravaru {

void addMasterCommands(CommandHost& host, const ClientListOutputs& clientOutputs) {
    const auto list = [&host](const char* name, MasterTable table) {
        host.addCommand(name, [&host, table] { showMasterList(table, host.dialogParent()); });
    };
    list("aTorzsStatusz", MasterTable::Statusz);
    list("aCsoport", MasterTable::Csoport);
    list("aTipus", MasterTable::Tipus);
    list("aMunkaszam", MasterTable::Munkaszam);
    list("aProjekt", MasterTable::Projekt);
    // The client outputs are copied into the command, so the caller's struct need not outlive it.
    host.addCommand("aUgyfel",
                    [&host, clientOutputs] { showClientList(host.dialogParent(), clientOutputs); });
}

} // namespace ravaru
