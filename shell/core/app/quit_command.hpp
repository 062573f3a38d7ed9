#pragma once

#include "app/app_port.hpp"
#include "bridge/command.hpp"

namespace markleaf::app {

// `quit`: asks the application to exit with status 0 and answers null. The
// page must not rely on the answer arriving. `app` must outlive the command.
[[nodiscard]] bridge::Command quit_command(AppPort& app);

}  // namespace markleaf::app
