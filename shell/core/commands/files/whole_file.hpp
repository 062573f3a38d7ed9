#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <variant>

namespace markleaf::commands {

// A failed file operation: errno, or a message where no errno fits.
struct FileError {
  int error_number = 0;
  std::string message;
};

// "<description> (os error N)" for an errno, else the message alone.
[[nodiscard]] std::string file_error_text(const FileError& error);

// Reads a whole regular file of at most `max_bytes`. Anything else (a pipe, a
// device, a directory) is refused without waiting on it, and reading stops as
// soon as the file turns out longer than the limit. `follow_links` false
// refuses a symbolic link at `path` itself (ELOOP).
[[nodiscard]] std::variant<std::string, FileError> read_whole_file(
    const std::filesystem::path& path, bool follow_links = true,
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// Replaces `path` with a file holding `bytes`, or leaves whatever was there
// untouched: the bytes go to a new file beside it, reach the disk, and only
// then take the name. A symbolic link at `path` is replaced, not followed.
// Returns 0 on success, else the errno of the step that failed.
[[nodiscard]] int replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// mkdir -p with mode 0777 before the umask; returns 0 or the failing errno.
[[nodiscard]] int make_directories(const std::filesystem::path& path);

}  // namespace markleaf::commands
