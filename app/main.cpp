/*
 * Starts the program: creates the application, sets the program identity, Hungarian formats and
 * paths, and installs WheelAsArrows as an application-wide event filter. It then builds the main
 * window and returns 0 when the start was abandoned.
 */
#include "app/main_window.h"
#include "app/wheel_as_arrows.h"
#include "common/app_paths.h"
#include "common/hungarian_formats.h"
#include "common/program_identity.h"

#include <QApplication>

using namespace ravaru;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    identifyRegistryProgram();
    useHungarianFormats();
    appPaths() = AppPaths::locate();
    WheelAsArrows wheel;
    app.installEventFilter(&wheel);

    Tfrm_Main window;
    if (window.startAbandoned())
        return 0; // nothing was started, so nothing is written
    window.show();
    return QApplication::exec();
}
