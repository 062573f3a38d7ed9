#pragma once

#include "bridge/command_outcome.hpp"
#include "commands/capture/ports.hpp"
#include "commands/capture/screenshot_portal.hpp"

namespace markleaf::commands {

struct CapturePorts {
  WindowPort& window;
  ProcessRunner& processes;
  Clock& clock;
  ProcessContext context;
  // The session's screenshot portal; null where there is none to ask.
  ScreenshotPortal* portal = nullptr;
};

// The `capture_screenshot` command: hides the window while the user picks a
// region with the desktop's portal or capture tool (capture_route.hpp), brings
// it back, and answers the PNG's bytes. Blocks until the user is done, so it must run on a worker
// thread, never on the main thread (the window requests wait for it).
// Answers "cancelled" when the user cancelled; other errors name the step.
[[nodiscard]] bridge::CommandOutcome capture_screenshot(CapturePorts& ports);

}  // namespace markleaf::commands
