#pragma once

// The capture command wired to the real window, capture tool, desktop
// portal, clock and environment.

#include "bridge/command_outcome.hpp"

#include <gtk/gtk.h>

#include <functional>

namespace markleaf::gtk {

// Runs the capture on a worker thread of its own and calls `answer` with the
// outcome on the main thread when the user is done. Call on the main thread;
// holds a reference to `window` until then.
void start_capture_screenshot(GtkWindow* window, std::function<void(bridge::CommandOutcome)> answer);

// The blocking body for a caller that has its own worker pool: call on a
// worker thread, never on the main thread (its window requests wait for the
// main loop). `window` must stay alive until it returns.
[[nodiscard]] bridge::CommandOutcome capture_screenshot_blocking(GtkWindow* window);

}  // namespace markleaf::gtk
