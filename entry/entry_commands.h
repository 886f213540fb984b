#pragma once

#include "entry/record_choosers.h"

namespace ravaru {

class CommandHost;

// Adds the commands of record entry to the window: "Új" (new records one after another),
// "Szerkeszt" (the current record) and "Keres" (the detailed search, moving the list to the
// accepted hit). The choosers of the edit form's master-data buttons come from the caller.
void addEntryCommands(CommandHost& host, const RecordChoosers& choosers);

} // namespace ravaru
