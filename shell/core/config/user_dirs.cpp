/*
 * Resolves per-application XDG base directories: each of config_dir, data_dir and cache_dir asks
 * base_dir for its variable and home-relative fallback, then appends the app id. Lookups go
 * through an EnvLookup, so they can be replaced; process_env reads the real environment.
 */
#include "config/user_dirs.hpp"

#include <cstdlib>

namespace markleaf::config {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path base_dir(std::string_view variable, std::string_view fallback, const EnvLookup& env) {
  if (auto value = env(variable); value && !value->empty() && value->front() == '/') return *value;
  const auto home = env("HOME");
  // With HOME unset the base is empty, so the result turns relative, for example ".config/<app
  // id>", and an XDG value like "rel" is ignored the same way.
  return std::filesystem::path(home ? *home : std::string()) / fallback;
}

}  // namespace

EnvLookup process_env() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::filesystem::path config_dir(std::string_view app_id, const EnvLookup& env) {
  return base_dir("XDG_CONFIG_HOME", ".config", env) / app_id;
}

std::filesystem::path data_dir(std::string_view app_id, const EnvLookup& env) {
  return base_dir("XDG_DATA_HOME", ".local/share", env) / app_id;
}

std::filesystem::path cache_dir(std::string_view app_id, const EnvLookup& env) {
  return base_dir("XDG_CACHE_HOME", ".cache", env) / app_id;
}

}  // namespace markleaf::config
