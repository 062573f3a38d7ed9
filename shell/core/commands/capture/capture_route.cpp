/*
 * Picks the capture route in a fixed order and asks the portal probe at most once, only when the
 * choice reaches it; an empty probe counts as no portal.
 */
#include "commands/capture/capture_route.hpp"

#include <utility>

namespace markleaf::commands {

CaptureRoute choose_capture_route(const EnvironmentLookup& variable, const PortalVersionProbe& portal_version) {
  // A user command that is set but fails still returns its failure, with no fallback to the portal
  // or the tools.
  if (auto user = user_capture_plan(variable)) {
    if (auto* plan = std::get_if<CapturePlan>(&*user)) return std::move(*plan);
    return std::get<LaunchFailure>(*std::move(user));
  }
  const auto portal_offered = [&] { return portal_version && portal_version() >= interactive_portal_version; };
  const bool wayland = is_wayland_session(variable);
  if (wayland && portal_offered()) return PortalRoute{};
  if (auto tool = installed_tool_plan(variable)) return *std::move(tool);
  if (!wayland && portal_offered()) return PortalRoute{};
  return LaunchFailure{std::string(nothing_can_capture)};
}

}  // namespace markleaf::commands
