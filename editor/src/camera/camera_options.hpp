#pragma once

#include <vector>

namespace penvas {

// What a plain wheel or two-finger scroll does.
enum class WheelBehavior { pan, zoom, none };

struct CameraOptions {
  // When true every camera operation is refused unless forced.
  bool is_locked = false;
  WheelBehavior wheel_behavior = WheelBehavior::pan;
  // Factors on wheel and pinch panning and zooming.
  double pan_speed = 1;
  double zoom_speed = 1;
  // The zoom ladder, ascending; its ends are the zoom limits.
  std::vector<double> zoom_steps{0.05, 0.1, 0.25, 0.5, 1, 2, 4, 8};

  [[nodiscard]] double min_zoom() const { return zoom_steps.front(); }
  [[nodiscard]] double max_zoom() const { return zoom_steps.back(); }

  friend bool operator==(const CameraOptions&, const CameraOptions&) = default;
};

// The options as the camera uses them: an empty ladder becomes the single
// step 1 and the steps are sorted. Throws std::invalid_argument, with a
// message beginning "Editor.setCameraOptions: ", for a step or speed that is
// not a positive finite number (a zero step or speed would divide by zero
// later) or a pan speed that is not finite.
[[nodiscard]] CameraOptions normalized(CameraOptions options);

}  // namespace penvas
