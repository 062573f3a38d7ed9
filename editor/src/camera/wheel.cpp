#include "camera/wheel.hpp"

#include <algorithm>

#include "camera/conversions.hpp"

namespace penvas {

namespace {

// One notch of a mouse wheel reports about 100 px; trackpads report many
// small deltas. Capping keeps a fast flick from zooming by more than 10 %.
constexpr double kMaxZoomDelta = 10;

double zoom_amount_of(double wheel_delta) {
  return std::clamp(wheel_delta, -kMaxZoomDelta, kMaxZoomDelta) / 100;
}

}  // namespace

std::optional<WheelDelta> normalize_wheel(const WheelInput& input) {
  double dx = input.delta_x;
  double dy = input.delta_y;
  double dz = 0;
  const WheelModifiers& m = input.modifiers;
  if (m.ctrl || m.alt || m.meta) {
    dz = zoom_amount_of(dy);
  } else if (m.shift && dy != 0) {
    dx = dy;
    dy = 0;
  }
  if (dx == 0 && dy == 0) return std::nullopt;
  return WheelDelta{-dx, -dy, -dz};
}

std::optional<Camera> wheel_target(const Camera& camera, const WheelDelta& delta,
                                   const WheelModifiers& modifiers, ViewportPoint pointer,
                                   const CameraOptions& options,
                                   const WheelPreferences& preferences) {
  WheelBehavior behavior = options.wheel_behavior;
  if (preferences.input_mode) {
    behavior = *preferences.input_mode == InputMode::trackpad ? WheelBehavior::pan
                                                               : WheelBehavior::zoom;
  }
  const WheelBehavior own = behavior;
  if (modifiers.ctrl || modifiers.meta) {
    if (behavior == WheelBehavior::pan) {
      behavior = WheelBehavior::zoom;
    } else if (behavior == WheelBehavior::zoom) {
      behavior = WheelBehavior::pan;
    }
  }

  switch (behavior) {
    case WheelBehavior::none:
      return std::nullopt;
    case WheelBehavior::pan:
      return Camera{camera.x + delta.x * options.pan_speed / camera.z,
                    camera.y + delta.y * options.pan_speed / camera.z, camera.z};
    case WheelBehavior::zoom: {
      // A plain wheel zooms by its vertical movement; a modified wheel by the
      // amount its modifier produced.
      double amount = own == WheelBehavior::zoom ? zoom_amount_of(delta.y) : delta.z;
      if (preferences.is_zoom_direction_inverted && preferences.input_mode == InputMode::mouse) {
        amount = -amount;
      }
      const double z = camera.z + amount * options.zoom_speed * camera.z;
      return zoomed_about(camera, z, pointer);
    }
  }
  return std::nullopt;
}

}  // namespace penvas
