/*
 * Turns a file: URI, such as the screenshot portal's answer, into a local path, refusing any URI
 * that names another host or does not decode cleanly.
 */
#include "commands/capture/file_uri.hpp"

#include <string>

namespace markleaf::commands {
namespace {

// -1 marks a character that is not a hex digit, which the caller rejects.
[[nodiscard]] int hex_digit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::filesystem::path> local_path_of_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (!uri.starts_with(scheme)) return std::nullopt;
  uri.remove_prefix(scheme.size());
  const auto slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (const auto host = uri.substr(0, slash); !host.empty() && host != "localhost") return std::nullopt;
  uri.remove_prefix(slash);
  // A query or fragment is refused outright, not cut off; a literal '?' or '#' in a file name must
  // arrive escaped.
  if (uri.find_first_of("?#") != std::string_view::npos) return std::nullopt;

  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // A '%' needs two more characters, so a trailing "%4" fails.
    if (i + 2 >= uri.size()) return std::nullopt;
    const int high = hex_digit(uri[i + 1]);
    const int low = hex_digit(uri[i + 2]);
    // An escaped NUL is refused because a path cannot hold one. Every other escape, "%2F"
    // included, decodes to its byte, so "/a%2Fb" gives "/a/b".
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return std::filesystem::path(std::move(path));
}

}  // namespace markleaf::commands
