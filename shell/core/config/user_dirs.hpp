#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace markleaf::config {

// Looks up an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;
[[nodiscard]] EnvLookup process_env();

// $XDG_CONFIG_HOME/<app id>, else ~/.config/<app id>: where the window state lives.
[[nodiscard]] std::filesystem::path config_dir(std::string_view app_id, const EnvLookup& env);
// $XDG_DATA_HOME/<app id>, else ~/.local/share/<app id>: the web view's storage.
[[nodiscard]] std::filesystem::path data_dir(std::string_view app_id, const EnvLookup& env);
// $XDG_CACHE_HOME/<app id>, else ~/.cache/<app id>.
[[nodiscard]] std::filesystem::path cache_dir(std::string_view app_id, const EnvLookup& env);

}  // namespace markleaf::config
