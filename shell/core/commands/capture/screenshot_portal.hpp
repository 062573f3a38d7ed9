#pragma once

// The desktop's screenshot portal as the capture command sees it: a service
// on the session bus that lets the user pick a region in the desktop's own
// interface and answers with a PNG file. The platform supplies the bus client.

#include <string>
#include <variant>

namespace markleaf::commands {

// The user picked a region; the portal wrote it as a PNG at `uri`.
struct PortalPicture {
  std::string uri;
};

struct PortalCancelled {};

struct PortalFailure {
  std::string reason;
  // False when the request never reached the portal (no bus, no service, a
  // refused call); true when the portal took it and then reported a failure.
  bool reached = true;
};

using PortalAnswer = std::variant<PortalPicture, PortalCancelled, PortalFailure>;

class ScreenshotPortal {
 public:
  virtual ~ScreenshotPortal() = default;
  // The version of the Screenshot interface on offer; 0 when no portal offers it.
  [[nodiscard]] virtual unsigned screenshot_version() = 0;
  // Asks for an interactive screenshot and blocks until the user is done.
  // `parent_window` names the window the portal's dialogs belong to
  // ("x11:XID", "wayland:HANDLE"), or is empty.
  [[nodiscard]] virtual PortalAnswer take_screenshot(const std::string& parent_window) = 0;
};

}  // namespace markleaf::commands
