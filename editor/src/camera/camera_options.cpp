/*
 * Turns camera options into the form the camera uses: an empty zoom ladder becomes the single step
 * 1, every step and the zoom speed must be positive and finite, and the pan speed must be finite.
 * Any failure throws before anything is returned.
 */
#include "camera/camera_options.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace penvas {

namespace {

bool positive_finite(double v) { return std::isfinite(v) && v > 0; }

[[noreturn]] void refuse(const std::string& what) {
  throw std::invalid_argument("Editor.setCameraOptions: " + what);
}

}  // namespace

CameraOptions normalized(CameraOptions options) {
  if (options.zoom_steps.empty()) options.zoom_steps = {1};
  if (!std::all_of(options.zoom_steps.begin(), options.zoom_steps.end(), positive_finite)) {
    refuse("zoom steps must be positive finite numbers");
  }
  // Sorting comes after the check, so front() and back() are the zoom limits. For example, {4,
  // 0.5, 1} becomes {0.5, 1, 4}.
  std::sort(options.zoom_steps.begin(), options.zoom_steps.end());
  if (!positive_finite(options.zoom_speed)) refuse("zoomSpeed must be a positive finite number");
  if (!std::isfinite(options.pan_speed)) refuse("panSpeed must be a finite number");
  return options;
}

}  // namespace penvas
