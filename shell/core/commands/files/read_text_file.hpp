#pragma once

#include "bridge/command_outcome.hpp"

#include <string_view>

namespace markleaf::commands {

// The `read_text_file` command: the whole file at `path` (tilde expanded) as
// text, exactly as stored (a byte-order mark stays), or
// "Could not read file: " and the reason. Runs on the main thread.
[[nodiscard]] bridge::CommandOutcome read_text_file(std::string_view path);

}  // namespace markleaf::commands
