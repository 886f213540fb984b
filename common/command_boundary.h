#pragma once

#include <functional>

namespace ravaru {

// Runs a user's command. An error that ends it (AppError, or any other exception that reached
// this far) is shown in an error box with its text, and the program goes on.
void runCommand(const std::function<void()>& command);

} // namespace ravaru
