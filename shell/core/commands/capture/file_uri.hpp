#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace markleaf::commands {

// The local path a "file:" URI names ("file:///a%20b.png" → "/a b.png"; the
// host may be empty or "localhost"). Nothing for another scheme or host, a
// relative path, a bad escape or an escaped NUL.
[[nodiscard]] std::optional<std::filesystem::path> local_path_of_uri(std::string_view uri);

}  // namespace markleaf::commands
