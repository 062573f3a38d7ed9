#pragma once

#include "bridge/command_outcome.hpp"

#include <cstddef>
#include <string_view>

namespace markleaf::commands {

// The page reads its config file with this command on the main thread at every
// start: anything larger is refused rather than read.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} * 1024 * 1024;

// The `read_text_file` command: the whole file at `path` (tilde expanded) as
// text, exactly as stored (a byte-order mark stays), or
// "Could not read file: " and the reason. Only a regular file of at most
// kMaxTextFileBytes is read. Runs on the main thread.
[[nodiscard]] bridge::CommandOutcome read_text_file(std::string_view path);

}  // namespace markleaf::commands
