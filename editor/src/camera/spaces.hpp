#pragma once

// Points in the three spaces the camera converts between. They are distinct
// types so that a screen point is never passed where a page point is meant.
//   screen   - window coordinates (what pointer events carry)
//   viewport - screen minus the canvas's top-left corner
//   page     - the canvas's own coordinates

namespace penvas {

struct ScreenPoint {
  double x = 0;
  double y = 0;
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
  friend constexpr bool operator==(const PagePoint&, const PagePoint&) = default;
};

// A movement or a direction measured in screen pixels (also used for pointer
// velocity in screen pixels per millisecond).
struct ScreenDelta {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const ScreenDelta&, const ScreenDelta&) = default;
};

}  // namespace penvas
