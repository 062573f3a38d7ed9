#include "camera/viewport_measure.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace penvas {

namespace {

constexpr double kThrottleMs = 200;
// Fractional device pixels make a flush edge measure a hair off.
constexpr double kEdgeTolerance = 0.5;

bool away(double a, double b) { return std::abs(a - b) > kEdgeTolerance; }

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

Viewport viewport_of(const CanvasMeasurement& m) {
  // A canvas that is not laid out yet can measure as NaN; a camera dividing
  // by such a size would turn every later camera into NaN.
  const ScreenBounds b{finite_or(m.box.x, 0), finite_or(m.box.y, 0),
                       std::max(finite_or(m.box.w, 1), 1.0), std::max(finite_or(m.box.h, 1), 1.0)};
  return {b,
          {away(b.y, 0), away(b.x + b.w, m.window_w), away(b.y + b.h, m.window_h), away(b.x, 0)}};
}

std::optional<CanvasMeasurement> MeasureThrottle::submit(const CanvasMeasurement& m,
                                                         double now_ms) {
  pending_ = m;
  return poll(now_ms);
}

std::optional<CanvasMeasurement> MeasureThrottle::poll(double now_ms) {
  if (!pending_ || (last_pass_ms_ && now_ms - *last_pass_ms_ < kThrottleMs)) return std::nullopt;
  last_pass_ms_ = now_ms;
  return std::exchange(pending_, std::nullopt);
}

}  // namespace penvas
