// Implements WindowStateService: restore order decorations → position → size →
// maximize → full screen → show (when the caller sees fit); physical pixels are logical × scale factor.
#include "window_state_service.hpp"

#include "monitors.hpp"
#include "window_state/restore_plan.hpp"
#include "window_state/window_state_file.hpp"

namespace markleaf::gtk {

using window_state::WindowSnapshot;

// store_ is built from file_, which works only because file_ is declared before store_ in the
// class.
WindowStateService::WindowStateService(std::filesystem::path file)
    : file_(std::move(file)), store_(window_state::read_window_state_file(file_)) {}

// Falls back to 1 before restore_and_track and after the window is destroyed.
int WindowStateService::scale() const { return window_ ? gtk_widget_get_scale_factor(GTK_WIDGET(window_)) : 1; }

// Converts GTK's logical size and position to physical pixels. For example, 800×600 at scale 2 is
// stored as 1600×1200. Maximized is asked of the window, while minimized and full screen come from
// the last window-state-event. This needs window_ set, and callers check that first.
WindowSnapshot WindowStateService::snapshot() const {
  WindowSnapshot now;
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(window_, &width, &height);
  gtk_window_get_position(window_, &x, &y);
  const int factor = scale();
  now.width = static_cast<std::uint32_t>(width * factor);
  now.height = static_cast<std::uint32_t>(height * factor);
  now.x = x * factor;
  now.y = y * factor;
  now.maximized = gtk_window_is_maximized(window_);
  now.minimized = (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0;
  now.fullscreen = (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  now.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  now.decorated = gtk_window_get_decorated(window_);
  now.resizable = gtk_window_get_resizable(window_);
  return now;
}

// The plan's physical values are divided by the scale with integer division. For example, x 1601
// at scale 2 moves the window to 800.
void WindowStateService::restore_and_track(GtkWindow* window, std::string label, const std::function<void()>& show) {
  window_ = window;
  label_ = std::move(label);
  const auto monitors = monitor_rects(gtk_widget_get_display(GTK_WIDGET(window)));
  const auto plan = window_state::plan_restore(store_.get(label_), monitors);
  const int factor = scale();
  if (plan.decorated) gtk_window_set_decorated(window, *plan.decorated);
  if (plan.position) gtk_window_move(window, plan.position->x / factor, plan.position->y / factor);
  if (plan.size)
    gtk_window_resize(window, static_cast<int>(plan.size->width) / factor, static_cast<int>(plan.size->height) / factor);
  if (plan.maximize) gtk_window_maximize(window);
  if (plan.fullscreen) gtk_window_fullscreen(window);

  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  // Clearing window_ on destroy stops save() and scale() from touching a dead widget.
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(+[](WindowStateService* self) { self->window_ = nullptr; }),
                           this);
  if (plan.show_and_focus) show();
  // Records the window's state as it is now under the label, instead of keeping whatever was
  // stored for it.
  if (plan.adopt_current) store_.refresh(label_, snapshot());
}

// Each configure event feeds the store both the position, with the minimized flag, and the full
// snapshot. Returning FALSE lets other handlers run.
gboolean WindowStateService::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  auto* self = static_cast<WindowStateService*>(data);
  const WindowSnapshot now = self->snapshot();
  self->store_.on_moved(self->label_, now.x, now.y, now.minimized);
  self->store_.on_resized(self->label_, now);
  return FALSE;
}

gboolean WindowStateService::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  // Only caches the state; snapshot reads it on the next configure or close.
  static_cast<WindowStateService*>(data)->state_ = event->new_window_state;
  return FALSE;
}

// Records the final state while the window still exists; FALSE lets the close go ahead.
gboolean WindowStateService::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WindowStateService*>(data);
  self->store_.refresh(self->label_, self->snapshot());
  return FALSE;
}

// write_window_state_file's result is dropped on purpose.
void WindowStateService::save() {
  if (window_ != nullptr) store_.refresh(label_, snapshot());
  (void)window_state::write_window_state_file(file_, store_.all());
}

}  // namespace markleaf::gtk
