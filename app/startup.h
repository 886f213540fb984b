#pragma once

#include "common/settings_io.h"

#include <QRect>
#include <QString>

namespace ravaru {

struct AppPaths;
struct TBeall;

// How the start-up of the registry program ended.
enum class StartOutcome {
    Ready,     // settings read, connection "Ravaru" open on the chosen store
    Cancelled, // the user cancelled the database choice: end the program, write nothing
    Failed     // settings read, but the store could not be opened; `error` says why
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Failed;
    QString error;
};

// The start-up steps up to an open connection: the HTML folder, the settings file location,
// the settings and the database choice, the connection, and the values of table beallit.
// Without a login the run belongs to "rendszergazda" with every right.
StartResult startRegistry(AppPaths& paths, TBeall& record, const DatabaseChooser& choose);

// Shutdown: writes the settings (throws AppError when the file cannot be written, and then
// leaves the connection open) and closes the connection.
void stopRegistry(const AppPaths& paths, const TBeall& record, const QRect& mainWindow);

} // namespace ravaru
