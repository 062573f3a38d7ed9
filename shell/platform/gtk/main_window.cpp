// Implements create_main_window with a GtkApplicationWindow (which shows the
// application's menu bar) and geometry hints for the minimum size.
#include "main_window.hpp"

namespace markleaf::gtk {

GtkWindow* create_main_window(GtkApplication* application, const config::MainWindowConfig& config) {
  GtkWidget* widget = gtk_application_window_new(application);
  auto* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_widget_set_name(widget, config.label.c_str());
  return window;
}

}  // namespace markleaf::gtk
