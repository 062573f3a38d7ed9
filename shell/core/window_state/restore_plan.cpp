/*
 * Turns a saved window record and the connected monitors into a restore plan: a position only if
 * the record overlaps a monitor, a size clamped to that monitor's work area, and the recorded
 * modes.
 */
#include "window_state/restore_plan.hpp"

#include <algorithm>

namespace markleaf::window_state {

bool intersects(const PixelRect& a, const PixelRect& b) noexcept {
  // Edges are summed in 64 bits so x plus width cannot overflow; x 2147483000 with width 1000
  // still compares correctly.
  const auto right = [](const PixelRect& r) { return std::int64_t{r.x} + std::int64_t{r.width}; };
  const auto bottom = [](const PixelRect& r) { return std::int64_t{r.y} + std::int64_t{r.height}; };
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < right(b) && b.x < right(a) &&
         a.y < bottom(b) && b.y < bottom(a);
}

RestorePlan plan_restore(const std::optional<WindowRecord>& record, std::span<const Monitor> monitors) {
  RestorePlan plan;
  if (!record || record->is_empty()) {
    plan.adopt_current = true;
    return plan;
  }
  const WindowRecord& r = *record;
  plan.decorated = r.decorated;
  const PixelRect recorded{r.x, r.y, r.width, r.height};
  // With no overlapping monitor the size is still clamped to the first monitor's work area; with
  // no monitors, not at all.
  const Monitor* target = monitors.empty() ? nullptr : &monitors.front();
  for (const Monitor& monitor : monitors) {
    if (!intersects(recorded, monitor.geometry)) continue;
    plan.position = r.maximized ? PixelPoint{r.prev_x, r.prev_y} : PixelPoint{r.x, r.y};
    target = &monitor;
    break;
  }
  if (r.width > 0 && r.height > 0) {
    PixelSize size{r.width, r.height};
    if (target != nullptr && target->work_area.width > 0 && target->work_area.height > 0) {
      size.width = std::min(size.width, target->work_area.width);
      size.height = std::min(size.height, target->work_area.height);
    }
    plan.size = size;
  }
  plan.maximize = r.maximized;
  plan.fullscreen = r.fullscreen;
  return plan;
}

}  // namespace markleaf::window_state
