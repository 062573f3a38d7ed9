/*
 * Moves the camera while the pointer is near a canvas edge. A per-axis factor gives the direction
 * and strength. The scroller adds up the time spent in the zone, waits 200 ms, then eases the
 * speed in over the next 200 ms.
 */
#include "camera/edge_scroll.hpp"

#include <algorithm>

#include "camera/easing.hpp"

namespace penvas {

namespace {

constexpr double kZoneDepth = 8;
constexpr double kCoarsePointerWidth = 12;
constexpr double kDelayMs = 200;
constexpr double kEaseInMs = 400;
// Screen pixels per frame at full speed.
constexpr double kSpeed = 25;
// Small canvases scroll slower, or the content rushes past.
constexpr double kSmallViewport = 1000;
constexpr double kSmallViewportFactor = 0.612;

double size_factor(double size) { return size < kSmallViewport ? kSmallViewportFactor : 1; }

}  // namespace

double edge_proximity_factor(double position, double size, bool coarse_pointer, bool inset_start,
                             bool inset_end) {
  const double half_width = coarse_pointer ? kCoarsePointerWidth : 0;
  const double low = position - half_width;
  const double high = position + half_width;
  const double zone_start = inset_start ? 0 : kZoneDepth;
  const double zone_end = inset_end ? size : size - kZoneDepth;
  // The start edge is tested first, so on a canvas too narrow for both zones it wins. For example,
  // a fine pointer at x 2 with no inset gives (8 - 2) / 8 = 0.75, and at x 0 the factor reaches 1.
  if (low < zone_start) return std::min(1.0, (zone_start - low) / kZoneDepth);
  if (high > zone_end) return -std::min(1.0, (high - zone_end) / kZoneDepth);
  return 0;
}

std::optional<Camera> EdgeScroller::advance(const EdgeScrollInput& input, const Camera& camera,
                                            const Viewport& viewport, double edge_scroll_speed,
                                            double elapsed_ms) {
  const ScreenBounds& b = viewport.bounds;
  const ViewportInsets& in = viewport.insets;
  const double fx =
      edge_proximity_factor(input.pointer.x, b.w, input.coarse_pointer, in.left, in.right);
  const double fy =
      edge_proximity_factor(input.pointer.y, b.h, input.coarse_pointer, in.top, in.bottom);
  // Leaving the zone on both axes clears the time, so every new approach waits the full delay
  // again.
  if (fx == 0 && fy == 0) {
    time_in_zone_ms_ = 0;
    return std::nullopt;
  }
  time_in_zone_ms_ += elapsed_ms;
  if (time_in_zone_ms_ <= kDelayMs) return std::nullopt;
  // The ease runs on the total time in the zone, so at 300 ms it is 0.75³ ≈ 0.42. Dividing by z
  // turns screen pixels into page units, so the content moves at the same screen speed at any
  // zoom.
  const double ease = ease_in_cubic(std::min(1.0, time_in_zone_ms_ / kEaseInMs));
  const double speed = kSpeed * edge_scroll_speed * ease / camera.z;
  // A positive factor raises camera.x, which moves the content right and shows more of the page at
  // the left.
  return Camera{camera.x + speed * fx * size_factor(b.w), camera.y + speed * fy * size_factor(b.h),
                camera.z};
}

}  // namespace penvas
