#pragma once

#include <cstddef>

#include "camera/camera.hpp"

namespace penvas {

// How long the camera must rest before it counts as idle.
inline constexpr double kCameraIdleAfterMs = 64;
// Pages with more shapes than this keep rendering at the zoom the movement
// started with, so a zoom gesture does not re-render every shape each frame.
inline constexpr std::size_t kEfficientZoomShapeCount = 500;

class CameraStateTracker {
 public:
  // A camera change at `now_ms`; `zoom_before` is the zoom the change left.
  void note_change(double now_ms, double zoom_before);
  // Turns "moving" into "idle" once the camera has rested long enough;
  // answers whether the state changed.
  bool settle(double now_ms);

  [[nodiscard]] CameraState state() const { return state_; }
  // The zoom to render `shape_count` shapes at while the camera is at
  // `live_zoom`.
  [[nodiscard]] double efficient_zoom(double live_zoom, std::size_t shape_count) const;

 private:
  CameraState state_ = CameraState::idle;
  double last_change_ms_ = 0;
  double zoom_at_start_ = 1;
};

}  // namespace penvas
