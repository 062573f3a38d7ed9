#pragma once

#include "window_state/window_record.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace markleaf::window_state {

inline constexpr std::string_view kStateFileName = ".window-state.json";

// Reads the file's text. Invalid JSON or a top level that is not an object
// gives no records; a record with a missing or out-of-range member is dropped.
[[nodiscard]] WindowRecords parse_window_state(std::string_view text);
// Pretty-printed with two-space indentation, members in their fixed order.
[[nodiscard]] std::string serialize_window_state(const WindowRecords& records);

// A missing or unreadable file, or anything at the name that is not a
// regular file of sensible size, gives no records.
[[nodiscard]] WindowRecords read_window_state_file(const std::filesystem::path& file);
// Creates the folder (with parents) and writes the whole file; false on failure.
bool write_window_state_file(const std::filesystem::path& file, const WindowRecords& records);

}  // namespace markleaf::window_state
