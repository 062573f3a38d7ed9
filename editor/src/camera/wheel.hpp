#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/camera_options.hpp"
#include "camera/spaces.hpp"
#include "styles/user_preferences.hpp"

namespace penvas {

struct WheelModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;  // Ctrl or Cmd
  bool meta = false;
};

// A wheel event as the platform reports it: deltas in pixels, positive
// downwards and rightwards.
struct WheelInput {
  ScreenPoint point;
  double delta_x = 0;
  double delta_y = 0;
  WheelModifiers modifiers;
};

// The wheel in camera terms: (x, y) how far the content moves in screen
// pixels, z a zoom amount (only with Ctrl, Alt or Meta held).
struct WheelDelta {
  double x = 0;
  double y = 0;
  double z = 0;

  friend constexpr bool operator==(const WheelDelta&, const WheelDelta&) = default;
};

// nullopt for an event that moves nothing. With Shift held (and no zoom
// modifier) a vertical wheel scrolls horizontally, as a horizontal scroll bar
// would.
[[nodiscard]] std::optional<WheelDelta> normalize_wheel(const WheelInput& input);

// The preferences that change what the wheel does.
struct WheelPreferences {
  std::optional<InputMode> input_mode;
  bool is_zoom_direction_inverted = false;
};

// The camera the wheel asks for (before constraints), or nullopt when the
// wheel does nothing with the camera (behaviour "none").
[[nodiscard]] std::optional<Camera> wheel_target(const Camera& camera, const WheelDelta& delta,
                                                 const WheelModifiers& modifiers,
                                                 ViewportPoint pointer,
                                                 const CameraOptions& options,
                                                 const WheelPreferences& preferences);

}  // namespace penvas
