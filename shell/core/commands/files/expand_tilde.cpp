/*
 * Expands a leading tilde in a typed path. The bare "~" case and the "~/" case share
 * home_directory for their home value, and the one-argument form only supplies HOME from the
 * process environment.
 */
#include "commands/files/expand_tilde.hpp"

#include "commands/text/utf8.hpp"

#include <cstdlib>

namespace markleaf::commands {
namespace {

[[nodiscard]] std::string home_directory(const std::optional<std::string>& home) {
  if (!home || home->empty() || !is_valid_utf8(*home)) return ".";
  return *home;
}

}  // namespace

std::filesystem::path expand_tilde(std::string_view text, const std::optional<std::string>& home) {
  const std::string_view trimmed = trim_unicode_space(text);
  if (trimmed == "~") return home_directory(home);
  if (!trimmed.starts_with("~/")) return std::filesystem::path(std::string(trimmed));

  const std::string_view rest = trimmed.substr(2);
  if (rest.starts_with('/')) return std::filesystem::path(std::string(rest));
  std::string joined = home_directory(home);
  // A slash is added only when missing, so HOME "/home/a/" with rest "x" gives "/home/a/x" rather
  // than a doubled slash; with the "." fallback the result is "./x".
  if (!joined.ends_with('/')) joined += '/';
  joined += rest;
  return std::filesystem::path(std::move(joined));
}

std::filesystem::path expand_tilde(std::string_view text) {
  const char* home = std::getenv("HOME");
  return expand_tilde(text, home ? std::optional<std::string>(home) : std::nullopt);
}

}  // namespace markleaf::commands
