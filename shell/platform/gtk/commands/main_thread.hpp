#pragma once

#include <chrono>
#include <functional>

namespace markleaf::gtk {

// Runs `work` on the thread that runs GLib's default main context and waits
// for it; meant for worker threads (called from inside the main loop, it runs
// the work at once). Gives up waiting after
// `limit` (a main loop that has stopped, as when the app quits mid-capture)
// and answers false; the work may still run later.
bool run_on_main_thread(std::function<void()> work, std::chrono::milliseconds limit);

// Queues `work` for the main thread and returns at once.
void post_to_main_thread(std::function<void()> work);

}  // namespace markleaf::gtk
