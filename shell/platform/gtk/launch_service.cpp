// Implements LaunchService: the registration in handle-local-options (so a
// second start can hand over and still leave through g_application_run, which
// flushes the bus and unregisters), GApplication's open signal and a
// "capture" application action that a remote instance activates.
#include "launch_service.hpp"

#include "bus_guard.hpp"
#include "gobject_ptr.hpp"

#include <cstdio>
#include <vector>

namespace markleaf::gtk {
namespace {

constexpr const char* kCaptureAction = "capture";
// handle-local-options: go on with the run, or end it with this status.
constexpr gint kContinueRun = -1;

void forward_to_running_instance(GApplication* application, const launch::StartRequest& start) {
  if (!start.files.empty()) {
    // Only the first file is opened; one address keeps the call small.
    GObjectPtr<GFile> file{g_file_new_for_path(start.files.front().c_str())};
    GFile* files[] = {file.get()};
    g_application_open(application, files, 1, "");
  } else if (start.capture) {
    g_action_group_activate_action(G_ACTION_GROUP(application), kCaptureAction, nullptr);
  } else {
    g_application_activate(application);
  }
}

}  // namespace

LaunchService::LaunchService(GApplication* application, launch::StartRequest start, Handler own_start,
                             Handler later)
    : start_(std::move(start)), own_start_(std::move(own_start)), later_(std::move(later)) {
  g_signal_connect(application, "handle-local-options", G_CALLBACK(on_local_options), this);
  g_signal_connect(application, "open", G_CALLBACK(on_open), this);
  GObjectPtr<GSimpleAction> capture{g_simple_action_new(kCaptureAction, nullptr)};
  g_signal_connect(capture.get(), "activate", G_CALLBACK(on_capture), this);
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(capture.get()));
}

gint LaunchService::on_local_options(GApplication* application, GVariantDict*, gpointer self) {
  auto& service = *static_cast<LaunchService*>(self);
  GError* error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    std::fprintf(stderr, "markleaf: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  if (g_application_get_is_remote(application)) {
    forward_to_running_instance(application, service.start_);
    return 0;
  }
  guard_session_bus(application);
  service.own_start_(service.start_);
  return kContinueRun;
}

void LaunchService::on_open(GApplication*, GFile** files, gint count, const gchar*, gpointer self) {
  launch::StartRequest start;
  for (gint i = 0; i < count; ++i) {
    GCharPtr path{g_file_get_path(files[i])};
    if (path) {
      start.files.emplace_back(path.get());
    } else {
      GCharPtr uri{g_file_get_uri(files[i])};
      std::fprintf(stderr, "markleaf: cannot open %s: only local files can be opened\n", uri.get());
    }
  }
  if (!start.files.empty()) static_cast<LaunchService*>(self)->later_(start);
}

void LaunchService::on_capture(GSimpleAction*, GVariant*, gpointer self) {
  launch::StartRequest start;
  start.capture = true;
  static_cast<LaunchService*>(self)->later_(start);
}

void announce_launch_request(WebKitWebView* view) {
  if (view == nullptr) return;
  static constexpr char kScript[] = "window.dispatchEvent(new Event('markleaf:launch-request'));";
  webkit_web_view_evaluate_javascript(view, kScript, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace markleaf::gtk
