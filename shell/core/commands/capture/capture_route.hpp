#pragma once

// Which way a capture goes on this desktop: the user's own command, the
// desktop's screenshot portal or an installed region tool. Needs no toolkit,
// so it can be decided before any window exists.

#include "commands/capture/capture_tool.hpp"

#include <functional>
#include <string_view>
#include <variant>

namespace markleaf::commands {

struct PortalRoute {};

// A plan runs a tool (or the user's command); a failure says why nothing can capture.
using CaptureRoute = std::variant<CapturePlan, PortalRoute, LaunchFailure>;

// The interface version that takes `interactive`.
inline constexpr unsigned interactive_portal_version = 2;

inline constexpr std::string_view nothing_can_capture =
    "Install xdg-desktop-portal and your desktop's portal back end, or one of: gnome-screenshot, spectacle, "
    "grim and slurp, maim";

// The portal's Screenshot version, 0 when none; asked only when the choice
// depends on it (it may mean a round trip on the session bus).
using PortalVersionProbe = std::function<unsigned()>;

// MARKLEAF_CAPTURE_COMMAND wins. On Wayland the portal comes first (the
// tools there see only what the compositor lets them), then the tools; on
// X11 the tools first, then the portal.
[[nodiscard]] CaptureRoute choose_capture_route(const EnvironmentLookup& variable,
                                                const PortalVersionProbe& portal_version);

}  // namespace markleaf::commands
