#pragma once

#include "common/settings_io.h"

#include <QString>

namespace ravaru {

struct AppPaths;

// What the maintenance tool reads from the settings file. It never writes the file.

// The data folder the path box starts with: key Path of section Database; else field 2 of the
// first Database-list entry (ConStr1); else the settings folder followed by "/Data".
QString initialDataFolder(const AppPaths& paths);

// The Database list of the settings file, for the choice dialog.
DatabaseList maintenanceDatabaseList(const AppPaths& paths);

} // namespace ravaru
