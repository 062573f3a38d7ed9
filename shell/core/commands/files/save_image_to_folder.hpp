#pragma once

#include "bridge/command_outcome.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace markleaf::commands {

// The `save_image_to_folder` command: writes `bytes` unchanged as `filename`
// inside `folder` (tilde expanded, created with its parents when missing) and
// answers the written file's path as text. The name is used exactly as given
// but may not hold a path separator. Runs on the main thread.
[[nodiscard]] bridge::CommandOutcome save_image_to_folder(std::string_view folder,
                                                          std::string_view filename,
                                                          std::span<const std::uint8_t> bytes);

}  // namespace markleaf::commands
