#pragma once

// The resize rule of box-shaped utils (frames, images): new size from the
// scale factors, flips through negative factors, a minimum size that keeps
// the edge opposite the dragged handle in place.

#include "editor/shape_behaviour.hpp"
#include "geometry/vec2.hpp"

namespace penvas {

struct ResizedBox {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// `w` and `h` are the shape's size when the resize began; `rotation` its
// rotation (the position correction turns with it).
[[nodiscard]] ResizedBox resize_box(double w, double h, double rotation, const ResizeInfo& info,
                                    double min_size = 1);

// (dx, dy) turned by `radians`.
[[nodiscard]] Vec2 rotated_offset(double dx, double dy, double radians);

}  // namespace penvas
