#include "gtk_window_port.hpp"

#include "main_thread.hpp"

#include <atomic>
#include <memory>

namespace markleaf::gtk {
namespace {

// Long enough for a busy main loop, short enough that a capture started as
// the app quits does not hang its worker.
constexpr auto answer_limit = std::chrono::seconds(5);

[[nodiscard]] bool iconified(GtkWidget* widget) {
  GdkWindow* surface = gtk_widget_get_window(widget);
  return surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void flush(GtkWidget* widget) { gdk_display_flush(gtk_widget_get_display(widget)); }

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
  run_on_main_thread(
      [widget] {
        gtk_widget_hide(widget);
        flush(widget);  // the unmap reaches the display server before the tool starts
      },
      answer_limit);
}

void GtkWindowPort::unminimize() {
  GtkWindow* window = window_;
  run_on_main_thread([window] { gtk_window_deiconify(window); }, answer_limit);
}

void GtkWindowPort::show() {
  GtkWidget* widget = GTK_WIDGET(window_);
  run_on_main_thread(
      [widget] {
        gtk_widget_show(widget);
        if (GdkWindow* surface = gtk_widget_get_window(widget)) gdk_window_raise(surface);
        flush(widget);
      },
      answer_limit);
}

void GtkWindowPort::focus() {
  GtkWindow* window = window_;
  run_on_main_thread([window] { gtk_window_present(window); }, answer_limit);
}

}  // namespace markleaf::gtk
