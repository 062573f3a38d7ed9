#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

namespace markleaf::commands {

// errno of a failed file operation.
struct FileError {
  int error_number;
};

// Reads a whole file. `follow_links` false refuses a symbolic link at `path`
// itself (ELOOP) instead of reading what it points at.
[[nodiscard]] std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path,
                                                                   bool follow_links = true);

// Creates `path` or truncates it, then writes all of `bytes` in place.
// Returns 0 on success, else the errno of the step that failed.
[[nodiscard]] int write_whole_file(const std::filesystem::path& path,
                                   std::span<const std::uint8_t> bytes);

// mkdir -p with mode 0777 before the umask; returns 0 or the failing errno.
[[nodiscard]] int make_directories(const std::filesystem::path& path);

}  // namespace markleaf::commands
