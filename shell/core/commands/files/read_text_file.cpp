/*
 * Answers the file at a path as a JSON string. It reads through read_whole_file with links
 * followed and the kMaxTextFileBytes cap, then rejects bytes that are not UTF-8; every failure
 * starts with the same lead-in.
 */
#include "commands/files/read_text_file.hpp"

#include "commands/files/expand_tilde.hpp"
#include "commands/files/whole_file.hpp"
#include "commands/text/utf8.hpp"

namespace markleaf::commands {

bridge::CommandOutcome read_text_file(std::string_view path) {
  constexpr std::string_view lead_in = "Could not read file: ";
  // Checked before expansion and opening, because the system would stop reading the path at the
  // NUL.
  if (path.find('\0') != std::string_view::npos) {
    return bridge::fail(std::string(lead_in) + "path contains a NUL character");
  }
  auto contents = read_whole_file(expand_tilde(path), /*follow_links=*/true, kMaxTextFileBytes);
  if (const auto* error = std::get_if<FileError>(&contents)) {
    return bridge::fail(std::string(lead_in) + file_error_text(*error));
  }
  auto& text = std::get<std::string>(contents);
  if (!is_valid_utf8(text)) {
    return bridge::fail(std::string(lead_in) + "stream did not contain valid UTF-8");
  }
  return nlohmann::json(std::move(text));
}

}  // namespace markleaf::commands
