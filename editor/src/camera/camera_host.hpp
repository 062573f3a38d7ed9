#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/viewport.hpp"
#include "styles/user_preferences.hpp"

namespace penvas {

// The user preferences the camera follows.
struct CameraPreferences {
  // 1, or 0 when the user prefers reduced motion; scales animation durations.
  double animation_speed = 1;
  double edge_scroll_speed = 1;
  std::optional<InputMode> input_mode;
  bool is_zoom_direction_inverted = false;
};

// What the camera needs from the editor that owns it. The editor keeps the
// records (the current page's camera, the instance's viewport and camera
// state); the camera decides how they change.
class CameraHost {
 public:
  virtual ~CameraHost() = default;

  // The current page's camera record.
  [[nodiscard]] virtual Camera camera() const = 0;
  // Puts the current page's camera record outside the undo history. Called
  // only with a camera that differs from camera(). The editor then sends a
  // synthetic pointer move if the pointer's page position changed (at once
  // when `immediate`, else with the next frame).
  virtual void store_camera(const Camera& camera, bool immediate) = 0;

  [[nodiscard]] virtual Viewport viewport() const = 0;
  // Called only with a viewport that differs from viewport().
  virtual void store_viewport(const Viewport& viewport) = 0;

  // The instance record's cameraState; called on every change of state.
  virtual void store_camera_state(CameraState state) = 0;

  // Milliseconds on a monotonic clock.
  [[nodiscard]] virtual double now_ms() = 0;

  [[nodiscard]] virtual CameraPreferences preferences() const = 0;
};

}  // namespace penvas
