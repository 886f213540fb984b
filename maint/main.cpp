/*
 * Starts the maintenance tool: sets identity, number formats and paths, then shows the main window
 * until the event loop ends.
 */
#include "common/app_paths.h"
#include "common/hungarian_formats.h"
#include "common/program_identity.h"
#include "maint/upd_main_window.h"

#include <QApplication>

using namespace ravaru;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    identifyMaintenanceTool();
    useHungarianFormats();
    // Set before the window is built, because the window is given these paths.
    appPaths() = AppPaths::locate();

    Tfrm_Upd_Main window(appPaths());
    window.show();
    return QApplication::exec();
}
