#pragma once

// The resize rule of box-shaped utils (frames, images): new size from the
// scale factors, flips through negative factors, a minimum size that keeps
// the edge opposite the dragged handle in place.

#include "shapes/shape_util.hpp"
#include "geometry/vec2.hpp"

#include <variant>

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

// The shape resized by the box rule from a size of `w` × `h`: position and
// the props' `w` and `h` replaced, everything else as it was.
template <class Props>
[[nodiscard]] ShapeRecord resized_by_box(const ShapeRecord& initial, const ResizeInfo& info, double w, double h) {
  const ResizedBox box = resize_box(w, h, initial.rotation, info);
  ShapeRecord out = initial;
  out.x = box.x;
  out.y = box.y;
  auto& props = std::get<Props>(out.props);
  props.w = box.w;
  props.h = box.h;
  return out;
}

// (dx, dy) turned by `radians`.
[[nodiscard]] Vec2 rotated_offset(double dx, double dy, double radians);

}  // namespace penvas
