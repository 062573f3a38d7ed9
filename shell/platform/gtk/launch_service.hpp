// Single-instance hand-over of command lines: a second start forwards its
// file or capture request to the running instance over the session bus
// (GApplication's "open" and an application action) and ends, and the
// running one takes them in.
#pragma once

#include "launch/command_line.hpp"

#include <webkit2/webkit2.h>

#include <functional>

namespace markleaf::gtk {

class LaunchService {
 public:
  using Handler = std::function<void(const launch::StartRequest&)>;

  // Connects to `application` before it runs; the service must outlive the
  // run. When g_application_run starts, this process registers: if another
  // instance runs, `start` goes to it and the run ends with status 0;
  // otherwise `own_start` gets `start` before the application activates, and
  // `later` gets each command line handed over afterwards.
  LaunchService(GApplication* application, launch::StartRequest start, Handler own_start, Handler later);
  LaunchService(const LaunchService&) = delete;
  LaunchService& operator=(const LaunchService&) = delete;

 private:
  static gint on_local_options(GApplication* application, GVariantDict* options, gpointer self);
  static void on_open(GApplication* application, GFile** files, gint count, const gchar* hint, gpointer self);
  static void on_capture(GSimpleAction* action, GVariant* parameter, gpointer self);

  launch::StartRequest start_;
  Handler own_start_;
  Handler later_;
};

// Tells the page that a request waits for it to take (take_launch_request).
void announce_launch_request(WebKitWebView* view);

}  // namespace markleaf::gtk
