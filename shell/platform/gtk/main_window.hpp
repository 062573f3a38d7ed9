// Creates the main window from its configuration: titled, sized, with its
// minimum content size, and hidden until the window-state service shows it.
#pragma once

#include "config/app_config.hpp"

#include <gtk/gtk.h>

namespace markleaf::gtk {

[[nodiscard]] GtkWindow* create_main_window(GtkApplication* application, const config::MainWindowConfig& config);

}  // namespace markleaf::gtk
