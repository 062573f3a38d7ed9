#include "window_state/restore_plan.hpp"

namespace markleaf::window_state {

bool intersects(const PixelRect& a, const PixelRect& b) noexcept {
  const auto right = [](const PixelRect& r) { return std::int64_t{r.x} + std::int64_t{r.width}; };
  const auto bottom = [](const PixelRect& r) { return std::int64_t{r.y} + std::int64_t{r.height}; };
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < right(b) && b.x < right(a) &&
         a.y < bottom(b) && b.y < bottom(a);
}

RestorePlan plan_restore(const std::optional<WindowRecord>& record, std::span<const PixelRect> monitors) {
  RestorePlan plan;
  if (!record || record->is_empty()) {
    plan.adopt_current = true;
    return plan;
  }
  const WindowRecord& r = *record;
  plan.decorated = r.decorated;
  const PixelRect recorded{r.x, r.y, r.width, r.height};
  for (const PixelRect& monitor : monitors) {
    if (!intersects(recorded, monitor)) continue;
    plan.position = r.maximized ? PixelPoint{r.prev_x, r.prev_y} : PixelPoint{r.x, r.y};
    break;
  }
  if (r.width > 0 && r.height > 0) plan.size = PixelSize{r.width, r.height};
  plan.maximize = r.maximized;
  plan.fullscreen = r.fullscreen;
  return plan;
}

}  // namespace markleaf::window_state
