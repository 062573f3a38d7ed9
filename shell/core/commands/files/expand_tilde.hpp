#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace markleaf::commands {

// Turns a path the page typed into a file-system path: trims Unicode white
// space, then replaces a leading "~" or "~/" with the home directory. "~user",
// a tilde elsewhere, relative and absolute paths come back trimmed only; a
// rest that is itself absolute ("~//x") replaces the home directory.
//
// `home` is the value of HOME; absent or not valid UTF-8 means "." so the
// path stays relative to the working directory rather than the file system root.
[[nodiscard]] std::filesystem::path expand_tilde(std::string_view text,
                                                 const std::optional<std::string>& home);

// The same with HOME read from the process environment.
[[nodiscard]] std::filesystem::path expand_tilde(std::string_view text);

}  // namespace markleaf::commands
