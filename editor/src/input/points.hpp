#pragma once

// Point arithmetic the input pipeline needs over the shared space types.
#include "geometry/spaces.hpp"

namespace penvas {

[[nodiscard]] constexpr ScreenVector operator-(ScreenPoint a, ScreenPoint b) {
  return {a.x - b.x, a.y - b.y};
}

[[nodiscard]] constexpr double length_squared(ScreenVector v) { return v.x * v.x + v.y * v.y; }

[[nodiscard]] constexpr double distance_squared(ScreenPoint a, ScreenPoint b) {
  return length_squared(a - b);
}

[[nodiscard]] constexpr double distance_squared(PagePoint a, PagePoint b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace penvas
