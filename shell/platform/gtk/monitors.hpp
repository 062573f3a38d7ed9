// Lists the connected monitors' areas and work areas in physical pixels, for
// the restore.
#pragma once

#include "window_state/restore_plan.hpp"

#include <gdk/gdk.h>

#include <vector>

namespace markleaf::gtk {

[[nodiscard]] std::vector<window_state::Monitor> monitor_rects(GdkDisplay* display);

}  // namespace markleaf::gtk
