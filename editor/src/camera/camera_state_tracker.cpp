/*
 * Keeps the camera state as moving or idle, and the zoom each movement began at, so that pages
 * with many shapes can render at that zoom until the camera rests.
 */
#include "camera/camera_state_tracker.hpp"

namespace penvas {

void CameraStateTracker::note_change(double now_ms, double zoom_before) {
  // Only the first change after idle records the zoom. Later changes in the same movement keep it.
  if (state_ == CameraState::idle) zoom_at_start_ = zoom_before;
  state_ = CameraState::moving;
  last_change_ms_ = now_ms;
}

bool CameraStateTracker::settle(double now_ms) {
  if (state_ == CameraState::idle || now_ms - last_change_ms_ < kCameraIdleAfterMs) return false;
  state_ = CameraState::idle;
  return true;
}

double CameraStateTracker::efficient_zoom(double live_zoom, std::size_t shape_count) const {
  return state_ == CameraState::moving && shape_count > kEfficientZoomShapeCount ? zoom_at_start_
                                                                                  : live_zoom;
}

}  // namespace penvas
