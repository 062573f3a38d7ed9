#pragma once

#include "bridge/command_outcome.hpp"
#include "commands/capture/ports.hpp"

namespace markleaf::commands {

struct CapturePorts {
  WindowPort& window;
  ProcessRunner& processes;
  Clock& clock;
  ProcessContext context;
};

// The `capture_screenshot` command: hides the window while the user picks a
// region with the desktop's capture tool, brings it back, and answers the
// PNG's bytes. Blocks until the user is done, so it must run on a worker
// thread, never on the main thread (the window requests wait for it).
// Answers "cancelled" when the user cancelled; other errors name the step.
[[nodiscard]] bridge::CommandOutcome capture_screenshot(CapturePorts& ports);

}  // namespace markleaf::commands
