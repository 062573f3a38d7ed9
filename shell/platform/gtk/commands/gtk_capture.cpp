#include "gtk_capture.hpp"

#include "commands/capture/capture_screenshot.hpp"
#include "dbus_screenshot_portal.hpp"
#include "gtk_window_port.hpp"
#include "main_thread.hpp"
#include "posix_process_runner.hpp"
#include "system_ports.hpp"

#include <memory>
#include <thread>

namespace markleaf::gtk {
namespace {

bridge::CommandOutcome capture_with(GtkWindowPort& window) {
  PosixProcessRunner processes;
  SystemClock clock;
  auto context = system_process_context();
  DbusScreenshotPortal portal(context.variable);
  commands::CapturePorts ports{window, processes, clock, std::move(context), &portal};
  try {
    return commands::capture_screenshot(ports);
  } catch (const std::exception& error) {
    // Only allocation failures can get here; the page still gets an answer.
    return bridge::fail(std::string("Could not read captured image: ") + error.what());
  }
}

}  // namespace

void start_capture_screenshot(GtkWindow* window, std::function<void(bridge::CommandOutcome)> answer) {
  // Made and destroyed on the main thread, since it holds a GTK reference.
  auto port = std::make_shared<GtkWindowPort>(window);
  std::thread([port, answer = std::move(answer)]() mutable {
    auto outcome = std::make_shared<bridge::CommandOutcome>(capture_with(*port));
    post_to_main_thread([port = std::move(port), answer = std::move(answer), outcome]() mutable {
      answer(std::move(*outcome));
      port.reset();
    });
  }).detach();
}

bridge::CommandOutcome capture_screenshot_blocking(GtkWindow* window) {
  // The reference is taken on this worker thread: g_object_ref is thread safe,
  // and the caller keeps the window alive, so the last unref is not ours.
  GtkWindowPort port(window);
  return capture_with(port);
}

}  // namespace markleaf::gtk
