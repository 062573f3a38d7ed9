#pragma once

#include <optional>

#include "camera/viewport.hpp"

namespace penvas {

// One measurement of the canvas element: its box in the window and the
// window's inner size.
struct CanvasMeasurement {
  ScreenBounds box;
  double window_w = 0;
  double window_h = 0;

  friend constexpr bool operator==(const CanvasMeasurement&, const CanvasMeasurement&) = default;
};

// The viewport a measurement describes: sizes raised to at least 1 and the
// inset flags of the edges that are away from the window's edges.
[[nodiscard]] Viewport viewport_of(const CanvasMeasurement& measurement);

// Lets at most one measurement through per 200 ms; within that time the last
// one submitted wins and goes through on a later poll.
class MeasureThrottle {
 public:
  [[nodiscard]] std::optional<CanvasMeasurement> submit(const CanvasMeasurement& m, double now_ms);
  [[nodiscard]] std::optional<CanvasMeasurement> poll(double now_ms);

 private:
  std::optional<CanvasMeasurement> pending_;
  std::optional<double> last_pass_ms_;
};

}  // namespace penvas
