// Where the application that the launcher becomes is installed, found from
// the launcher's own place so that a build tree and an install both work.
#pragma once

#include <filesystem>
#include <optional>

namespace markleaf::launcher {

// Beside the launcher (a build tree), else in libexec beside its bin folder
// (an install). Nothing when neither is an executable file.
[[nodiscard]] std::optional<std::filesystem::path> find_application();

}  // namespace markleaf::launcher
