#pragma once

#include <string_view>

namespace markleaf::assets {

// Where a request on the app's scheme goes, by its path alone.
enum class SchemeTarget { handoff, asset };

struct SchemeRoute {
  SchemeTarget target;
  // For assets: the exact key to look up in the asset table (the page's
  // start for an empty path); for the handoff: the whole path.
  std::string_view key;
};

// Paths are matched exactly, never normalised: "..", percent escapes and
// NULs simply name no asset, so nothing outside the table can be reached.
[[nodiscard]] SchemeRoute route_scheme_path(std::string_view path) noexcept;

}  // namespace markleaf::assets
