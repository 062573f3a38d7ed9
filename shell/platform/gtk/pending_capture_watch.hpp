// Follows the start-up capture that the launcher began: reads its answer
// from the pipe on a thread of its own and settles the pending capture with
// it, so that the page's first capture call gets it.
#pragma once

#include "launch/command_line.hpp"
#include "launch/pending_capture.hpp"

#include <functional>
#include <memory>

namespace markleaf::gtk {

// Keeps the pipe from the processes this one starts (the web engine's).
// Call first thing, before anything is started.
void keep_pending_capture_to_ourselves(const launch::PendingCaptureHandle& handle);

// Reads until the launcher's capture process has written its answer and
// ended, settles `pending`, then runs `ended` on the main thread.
void watch_pending_capture(const launch::PendingCaptureHandle& handle, std::shared_ptr<launch::PendingCapture> pending,
                           std::function<void()> ended);

}  // namespace markleaf::gtk
