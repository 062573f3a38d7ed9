// Implements monitor_rects with GdkMonitor geometry and work area times its
// scale factor.
#include "monitors.hpp"

namespace markleaf::gtk {

// Each monitor's geometry and work area are multiplied by that monitor's own scale factor, turning
// logical rectangles into physical pixels; a display with no monitors gives an empty list.
std::vector<window_state::Monitor> monitor_rects(GdkDisplay* display) {
  std::vector<window_state::Monitor> monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    // At scale 2, a work area at (0, 27) sized 1920 by 1053 becomes (0, 54) sized 3840 by 2106.
    const auto physical = [scale](const GdkRectangle& area) {
      return window_state::PixelRect{area.x * scale, area.y * scale, static_cast<std::uint32_t>(area.width * scale),
                                     static_cast<std::uint32_t>(area.height * scale)};
    };
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    GdkRectangle work_area;
    gdk_monitor_get_workarea(monitor, &work_area);
    // Entries follow the display's monitor index order.
    monitors.push_back({physical(geometry), physical(work_area)});
  }
  return monitors;
}

}  // namespace markleaf::gtk
