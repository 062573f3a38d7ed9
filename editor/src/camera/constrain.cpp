#include "camera/constrain.hpp"

#include "camera/conversions.hpp"

namespace penvas {

Camera constrained(const Camera& target, const Camera& current, const ScreenBounds& bounds,
                   const CameraOptions& options) {
  if (target.z >= options.min_zoom() && target.z <= options.max_zoom()) return target;
  // With a ladder of 0.05 to 8, a request for z 10 becomes z 8, pivoted about the viewport centre
  // from the current camera.
  const double z = target.z < options.min_zoom() ? options.min_zoom() : options.max_zoom();
  return zoomed_about(current, z, viewport_center(bounds));
}

}  // namespace penvas
