#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/camera_options.hpp"
#include "camera/spaces.hpp"
#include "camera/viewport.hpp"

namespace penvas {

enum class PinchKind { trackpad, touch };

// A touch pinch starts undecided: two fingers that mostly move together pan,
// fingers that spread or close zoom.
enum class PinchMode { not_sure, zooming, panning };

// One report of a two-finger gesture: the centre between the fingers, and the
// trackpad's scale factor or the touch fingers' distance.
struct PinchInput {
  ScreenPoint centre;
  double scale = 1;
  double distance = 0;
};

// One two-finger gesture from start to end.
class PinchGesture {
 public:
  // `start` carries the gesture's first centre (and, for touch, distance).
  PinchGesture(PinchKind kind, const Camera& camera, const PinchInput& start,
               const CameraOptions& options);

  // The camera for this report, or nullopt while a touch gesture is still
  // undecided.
  [[nodiscard]] std::optional<Camera> update(const Camera& camera, const PinchInput& input,
                                             const ScreenBounds& bounds);

  [[nodiscard]] PinchMode mode() const { return mode_; }

 private:
  PinchKind kind_;
  PinchMode mode_;
  // The zoom and limits in the gesture's own scale, z^(1 / zoomSpeed), so a
  // zoom speed other than 1 makes the fingers zoom faster or slower.
  double start_zoom_;
  double min_zoom_;
  double max_zoom_;
  double zoom_speed_;
  double pan_speed_;
  PinchInput start_;
  ScreenPoint last_centre_;
};

}  // namespace penvas
