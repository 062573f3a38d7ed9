#include "gtk_window_port.hpp"

#include "main_thread.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <cstdio>
#include <future>
#include <memory>

namespace markleaf::gtk {
namespace {

// Long enough for a busy main loop, short enough that a capture started as
// the app quits does not hang its worker.
constexpr auto answer_limit = std::chrono::seconds(5);
// How long a map or unmap may take to come back from the X server (a window
// manager may hold a map back a little); past it the capture goes on anyway.
constexpr auto confirm_limit = std::chrono::seconds(2);

[[nodiscard]] bool iconified(GtkWidget* widget) {
  GdkWindow* surface = gtk_widget_get_window(widget);
  return surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void flush(GtkWidget* widget) { gdk_display_flush(gtk_widget_get_display(widget)); }

// On X11 a map or unmap takes effect when the server's notice comes back,
// and GDK reads an unmap that arrives after a newer map as the window being
// minimised, until that map's notice follows. Waiting for the notice keeps
// hide, show and the visibility query in step. Other displays change state
// as they are asked.
[[nodiscard]] bool confirmed_by_server(GtkWidget* widget) {
#ifdef GDK_WINDOWING_X11
  return GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget));
#else
  (void)widget;
  return false;
#endif
}

// Waits for one "map-event" or "unmap-event" of a widget. Armed on the main
// thread before the request; waited for on the worker.
class ServerNotice {
 public:
  // Call on the main thread.
  ServerNotice(GtkWidget* widget, const char* signal) : widget_(widget), state_(std::make_shared<State>()) {
    handler_ = g_signal_connect_data(widget, signal, G_CALLBACK(on_event), new std::shared_ptr<State>(state_),
                                     release, GConnectFlags{});
  }
  // Call on the worker: waits, then drops the handler on the main thread.
  void wait() {
    state_->done.get_future().wait_for(confirm_limit);
    GtkWidget* widget = widget_;
    const gulong handler = handler_;
    run_on_main_thread([widget, handler] { g_signal_handler_disconnect(widget, handler); }, answer_limit);
  }

 private:
  struct State {
    std::promise<void> done;
    bool fired = false;  // touched on the main thread only
  };
  static gboolean on_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto& state = **static_cast<std::shared_ptr<State>*>(data);
    if (!state.fired) state.done.set_value();
    state.fired = true;
    return FALSE;  // others may want it too
  }
  static void release(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<State>*>(data); }

  GtkWidget* widget_;
  std::shared_ptr<State> state_;
  gulong handler_ = 0;
};

}  // namespace

GtkWindowPort::GtkWindowPort(GtkWindow* window) : window_(GTK_WINDOW(g_object_ref(window))) {}

GtkWindowPort::~GtkWindowPort() { g_object_unref(window_); }

bool GtkWindowPort::is_visible() {
  // Shared, not on this stack: after a timeout the query may still run later.
  auto visible = std::make_shared<std::atomic<bool>>(false);
  GtkWidget* widget = GTK_WIDGET(window_);
  const bool answered = run_on_main_thread(
      [visible, widget] { *visible = gtk_widget_get_visible(widget) && !iconified(widget); }, answer_limit);
  return answered && *visible;
}

void GtkWindowPort::hide() {
  GtkWidget* widget = GTK_WIDGET(window_);
  // Shared: a request that outlives its wait must not write to this stack.
  auto unmapped = std::make_shared<std::unique_ptr<ServerNotice>>();
  const bool answered = run_on_main_thread(
      [widget, unmapped] {
        if (gtk_widget_get_mapped(widget) && confirmed_by_server(widget)) {
          *unmapped = std::make_unique<ServerNotice>(widget, "unmap-event");
        }
        gtk_widget_hide(widget);
        flush(widget);  // the unmap reaches the display server before the tool starts
      },
      answer_limit);
  if (answered && *unmapped) (*unmapped)->wait();
}

void GtkWindowPort::unminimize() {
  GtkWindow* window = window_;
  run_on_main_thread([window] { gtk_window_deiconify(window); }, answer_limit);
}

void GtkWindowPort::show() {
  GtkWidget* widget = GTK_WIDGET(window_);
  auto mapped = std::make_shared<std::unique_ptr<ServerNotice>>();
  const bool exported = exported_.exchange(false);
  const bool answered = run_on_main_thread(
      [widget, mapped, exported] {
#ifdef GDK_WINDOWING_WAYLAND
        GdkWindow* before = gtk_widget_get_window(widget);
        if (exported && before != nullptr && GDK_IS_WAYLAND_WINDOW(before)) gdk_wayland_window_unexport_handle(before);
#else
        (void)exported;
#endif
        if (!gtk_widget_get_mapped(widget) && confirmed_by_server(widget)) {
          *mapped = std::make_unique<ServerNotice>(widget, "map-event");
        }
        gtk_widget_show(widget);
        if (GdkWindow* surface = gtk_widget_get_window(widget)) gdk_window_raise(surface);
        flush(widget);
      },
      answer_limit);
  if (answered && *mapped) (*mapped)->wait();
}

void GtkWindowPort::focus() {
  GtkWindow* window = window_;
  run_on_main_thread([window] { gtk_window_present(window); }, answer_limit);
}

std::string GtkWindowPort::portal_parent() {
  GtkWidget* widget = GTK_WIDGET(window_);
  // Filled on the main thread, possibly after this call has stopped waiting.
  auto handle = std::make_shared<std::promise<std::string>>();
  auto answer = handle->get_future();
  auto exported = std::make_shared<std::atomic<bool>>(false);
  run_on_main_thread(
      [widget, handle, exported] {
        GdkWindow* surface = gtk_widget_get_window(widget);
        if (surface == nullptr || !gtk_widget_get_mapped(widget)) return handle->set_value({});
#ifdef GDK_WINDOWING_X11
        if (GDK_IS_X11_WINDOW(surface)) {
          char text[32];
          std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(gdk_x11_window_get_xid(surface)));
          return handle->set_value(text);
        }
#endif
#ifdef GDK_WINDOWING_WAYLAND
        if (GDK_IS_WAYLAND_WINDOW(surface)) {
          // The compositor names the window through the foreign-toplevel export.
          auto* pending = new std::shared_ptr<std::promise<std::string>>(handle);
          const auto on_exported = [](GdkWindow*, const char* name, gpointer data) {
            try {
              (**static_cast<std::shared_ptr<std::promise<std::string>>*>(data)).set_value(std::string("wayland:") + name);
            } catch (const std::future_error&) {  // told twice: the first name stands
            }
          };
          const auto release = [](gpointer data) { delete static_cast<std::shared_ptr<std::promise<std::string>>*>(data); };
          if (gdk_wayland_window_export_handle(surface, on_exported, pending, release)) {
            *exported = true;
            return;
          }
          return handle->set_value({});
        }
#endif
        handle->set_value({});
      },
      answer_limit);
  if (*exported) exported_ = true;
  if (answer.wait_for(confirm_limit) != std::future_status::ready) return {};
  try {
    return answer.get();
  } catch (const std::future_error&) {  // GDK let go of the export without naming it
    return {};
  }
}

}  // namespace markleaf::gtk
