#include "common/command_boundary.h"

#include "common/app_error.h"
#include "common/user_interaction.h"

namespace ravaru {

void runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const AppError& e) {
        ui().showError(e.message());
    } catch (const std::exception& e) {
        ui().showError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace ravaru
