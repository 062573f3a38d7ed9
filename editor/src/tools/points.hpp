#pragma once

// Points of the input pipeline, one type per space so that a screen point is
// never used where a page point is meant. Screen points are in CSS pixels
// relative to the canvas's top-left corner; page points are canvas
// coordinates. `z` is the pointer pressure (0.5 when the device reports none).

namespace penvas {

struct ScreenVector {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(const ScreenVector&, const ScreenVector&) = default;
};

struct ScreenPoint {
  double x = 0;
  double y = 0;
  double z = 0.5;

  friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct PagePoint {
  double x = 0;
  double y = 0;
  double z = 0.5;

  friend constexpr bool operator==(const PagePoint&, const PagePoint&) = default;
};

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
