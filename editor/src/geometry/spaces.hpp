#pragma once

// Points in the three coordinate spaces of the canvas, one type per space so
// that a screen point is never passed where a page point is meant.
//   screen   - window coordinates, what pointer events carry
//   viewport - screen minus the canvas's top-left corner
//   page     - the canvas's own coordinates
// `z` on screen and page points is the pointer pressure (0.5 when the device
// reports none); conversions carry it along unchanged.

namespace penvas {

struct ScreenPoint {
  double x = 0;
  double y = 0;
  double z = 0.5;
  friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ViewportPoint {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const ViewportPoint&, const ViewportPoint&) = default;
};

struct PagePoint {
  double x = 0;
  double y = 0;
  double z = 0.5;
  friend constexpr bool operator==(const PagePoint&, const PagePoint&) = default;
};

// A movement or direction in screen pixels (pointer velocity too, in screen
// pixels per millisecond).
struct ScreenVector {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const ScreenVector&, const ScreenVector&) = default;
};

}  // namespace penvas
