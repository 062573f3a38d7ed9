#pragma once

#include <chrono>
#include <functional>

namespace markleaf::gtk {

// Runs `work` on the thread that owns GLib's default main context and waits
// for it; runs it at once when called on that thread. Gives up waiting after
// `limit` (a main loop that has stopped, as when the app quits mid-capture)
// and answers false; the work may still run later.
bool run_on_main_thread(std::function<void()> work, std::chrono::milliseconds limit);

// Queues `work` for the main thread and returns at once.
void post_to_main_thread(std::function<void()> work);

}  // namespace markleaf::gtk
