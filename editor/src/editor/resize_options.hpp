#pragma once

#include "shapes/shape_util.hpp"
#include "geometry/affine.hpp"
#include "geometry/spaces.hpp"
#include "geometry/vec2.hpp"
#include "store/records.hpp"

#include <optional>

namespace penvas {

// How Editor::resize_shape scales one shape. A drag passes the shape as it was
// when the drag began, so that every update starts from the same record and
// rounding never accumulates; left out, the current record is used.
struct ResizeShapeOptions {
  std::optional<ShapeRecord> initial_shape;
  // The shape's own geometry bounds at the start.
  std::optional<Box> initial_bounds;
  std::optional<Affine> initial_page_transform;
  ResizeHandle drag_handle = ResizeHandle::bottom_right;
  ResizeMode mode = ResizeMode::scale_shape;
  // The page point that stays put; the centre of the shape's page bounds
  // when left out.
  std::optional<PagePoint> scale_origin;
  // The shape type's own rule when left out.
  std::optional<bool> is_aspect_ratio_locked;
  // The direction of the scale's x axis; the shape's page rotation when left out.
  std::optional<double> scale_axis_rotation;
};

}  // namespace penvas
