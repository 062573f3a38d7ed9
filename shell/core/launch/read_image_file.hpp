// Reads an image file the user named on the command line, for the page to
// import.
#pragma once

#include "bridge/command_outcome.hpp"

#include <cstdint>
#include <filesystem>

namespace markleaf::launch {

// A screenshot is a few megabytes; anything past this is not one, and the
// page would have to hold it several times over while importing.
inline constexpr std::uint64_t kMaxImageFileBytes = 128ull * 1024 * 1024;

// Answers the file's bytes, or fails with the reason alone ("No such file or
// directory (os error 2)", "not a regular file", …): the page puts the file's
// name in front. Only regular files are read, so a FIFO or a device named by
// mistake never blocks the reading thread.
[[nodiscard]] bridge::CommandOutcome read_image_file(const std::filesystem::path& path);

}  // namespace markleaf::launch
