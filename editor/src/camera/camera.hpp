#pragma once

namespace penvas {

// The view of one page. A page point p is shown at viewport point
// ((p.x + x) * z, (p.y + y) * z); z is the zoom level (1 = one page unit per
// screen pixel). Camera records hold exactly these three numbers.
struct Camera {
  double x = 0;
  double y = 0;
  double z = 1;

  friend constexpr bool operator==(const Camera&, const Camera&) = default;
};

// "moving" from any camera change until the camera has rested for
// kCameraIdleAfterMs, then "idle".
enum class CameraState { idle, moving };

}  // namespace penvas
