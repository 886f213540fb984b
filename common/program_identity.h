#pragma once

namespace ravaru {

// How the desktop names a program: its application title is the window class on X11 and the
// desktop entry (the application id on Wayland) under which the task bar groups its windows.
// Window titles and message box captions stay exactly the forms' own: no display name is set,
// since Qt would append one to every title.

// The registry program: "Zedaruviduv".
void identifyRegistryProgram();
// The maintenance tool: "Ruvavo - adatbázis karbantartás".
void identifyMaintenanceTool();

} // namespace ravaru
