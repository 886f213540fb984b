#pragma once

namespace ravaru {

class CommandHost;

// Adds the administration commands to the window: "Adatbázis archiválása", "Adatbázisok" (the
// Database list editor, open to every user) and "Beállítások" (administrators only).
void addAdminCommands(CommandHost& host);

} // namespace ravaru
