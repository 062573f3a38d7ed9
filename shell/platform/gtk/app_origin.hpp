// The origin the page is served from; only it may call the bridge.
#pragma once

#include <string>
#include <string_view>

namespace markleaf::gtk {

inline constexpr std::string_view kAssetScheme = "markleaf";
inline constexpr std::string_view kAppOrigin = "markleaf://app";

// markleaf://app + path ("/index.html").
[[nodiscard]] inline std::string app_url(std::string_view path) { return std::string(kAppOrigin) + std::string(path); }

// True for URLs of the app's own origin (exactly markleaf://app, any path).
[[nodiscard]] inline bool is_app_url(std::string_view url) {
  return url.starts_with(kAppOrigin) && (url.size() == kAppOrigin.size() || url[kAppOrigin.size()] == '/');
}

}  // namespace markleaf::gtk
