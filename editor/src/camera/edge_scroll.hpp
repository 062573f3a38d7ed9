#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/spaces.hpp"
#include "camera/viewport.hpp"

namespace penvas {

// -1..1 along one axis: positive near the start edge (the camera moves
// towards it), negative near the end edge, 0 elsewhere. The zone is 8 px deep;
// at an inset edge it begins at the canvas edge, so the pointer has to leave
// the canvas. A coarse pointer counts 12 px wide.
[[nodiscard]] double edge_proximity_factor(double position, double size, bool coarse_pointer,
                                           bool inset_start, bool inset_end);

struct EdgeScrollInput {
  ViewportPoint pointer;
  bool coarse_pointer = false;
};

// Scrolls the camera while a brush, drag or resize holds the pointer near the
// canvas edge. Feed it every frame of such an interaction and reset it when
// the interaction ends.
class EdgeScroller {
 public:
  // The camera after this frame, or nullopt when it does not move (pointer
  // outside the zone, or not yet 200 ms in it).
  [[nodiscard]] std::optional<Camera> advance(const EdgeScrollInput& input, const Camera& camera,
                                              const Viewport& viewport, double edge_scroll_speed,
                                              double elapsed_ms);
  void reset() { time_in_zone_ms_ = 0; }

  [[nodiscard]] double time_in_zone_ms() const { return time_in_zone_ms_; }

 private:
  double time_in_zone_ms_ = 0;
};

}  // namespace penvas
