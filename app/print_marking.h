#pragma once

namespace ravaru {

class CommandHost;

// Adds the eleven commands of the marking menu to the window. Each sets or clears the print
// mark of records with one statement and refreshes the list.
void addPrintMarkingCommands(CommandHost& host);

} // namespace ravaru
