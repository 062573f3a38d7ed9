// Implements monitor_rects with GdkMonitor geometry times its scale factor.
#include "monitors.hpp"

namespace markleaf::gtk {

std::vector<window_state::PixelRect> monitor_rects(GdkDisplay* display) {
  std::vector<window_state::PixelRect> rects;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    rects.push_back({area.x * scale, area.y * scale, static_cast<std::uint32_t>(area.width * scale),
                     static_cast<std::uint32_t>(area.height * scale)});
  }
  return rects;
}

}  // namespace markleaf::gtk
