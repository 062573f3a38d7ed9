#pragma once

#include "camera/camera.hpp"
#include "camera/camera_options.hpp"
#include "camera/viewport.hpp"

namespace penvas {

// The camera a request may actually reach. A zoom inside the limits is taken
// with the requested position as it is. A zoom outside them is clamped and the
// requested position dropped: the position is worked out from `current` so
// that the viewport centre stays on the same page point (at a limit, zooming
// pivots about the centre rather than the pointer).
[[nodiscard]] Camera constrained(const Camera& target, const Camera& current,
                                 const ScreenBounds& bounds, const CameraOptions& options);

}  // namespace penvas
