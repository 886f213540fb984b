#pragma once

namespace ravaru {

// How the desktop names a program: its application title is the window class on X11 (the
// desktop entry's StartupWMClass), and the name of its installed desktop entry is the
// application id on Wayland; by either the task bar groups its windows under the entry's icon.
// Window titles and message box captions stay exactly the forms' own: no display name is set,
// since Qt would append one to every title.

// The registry program: "Zedaruviduv", desktop entry hu.ravaru.Ravaru.
void identifyRegistryProgram();
// The maintenance tool: "Ruvavo - adatbázis karbantartás", desktop entry hu.ravaru.Karbantarto.
void identifyMaintenanceTool();

} // namespace ravaru
