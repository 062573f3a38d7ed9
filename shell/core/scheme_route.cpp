/*
 * Sorts a scheme request's path into a handoff or an asset key by its prefix alone.
 */
#include "scheme_route.hpp"

#include "bridge/byte_handoff.hpp"

namespace markleaf::assets {

SchemeRoute route_scheme_path(std::string_view path) noexcept {
  if (path.starts_with(bridge::kHandoffPathPrefix)) return {SchemeTarget::handoff, path};
  // Both an empty path and "/" open the start page.
  if (path.empty() || path == "/") return {SchemeTarget::asset, "/index.html"};
  return {SchemeTarget::asset, path};
}

}  // namespace markleaf::assets
