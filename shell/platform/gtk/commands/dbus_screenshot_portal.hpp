#pragma once

// Implements ScreenshotPortal over GIO's D-Bus client: the Screenshot
// interface of org.freedesktop.portal.Desktop on the session bus, its answer
// taken from the Response signal of the request object. Needs GIO only (no
// GTK), so it also works before any window exists.

#include "commands/capture/capture_tool.hpp"
#include "commands/capture/screenshot_portal.hpp"

#include <gio/gio.h>

#include <optional>
#include <string>

namespace markleaf::gtk {

class DbusScreenshotPortal final : public commands::ScreenshotPortal {
 public:
  // Reaches the session bus that `variable` names (DBUS_SESSION_BUS_ADDRESS,
  // else $XDG_RUNTIME_DIR/bus); never starts a bus of its own. Use from one
  // thread: it runs a private main context while it waits, so it never needs
  // the main loop.
  explicit DbusScreenshotPortal(commands::EnvironmentLookup variable);
  DbusScreenshotPortal(const DbusScreenshotPortal&) = delete;
  DbusScreenshotPortal& operator=(const DbusScreenshotPortal&) = delete;
  ~DbusScreenshotPortal() override;

  [[nodiscard]] unsigned screenshot_version() override;
  [[nodiscard]] commands::PortalAnswer take_screenshot(const std::string& parent_window) override;

 private:
  // The bus connection, made on first use; null with `error` set when there is none.
  GDBusConnection* connection(std::string& error);

  commands::EnvironmentLookup variable_;
  GMainContext* context_;
  GDBusConnection* connection_ = nullptr;
  std::optional<std::string> connect_error_;
};

}  // namespace markleaf::gtk
