#include "editor/editor.hpp"

namespace penvas {

GeometryPtr Editor::get_shape_geometry(const ShapeRecord& shape) {
  // Only the stored record's geometry is kept: callers also measure records
  // on their way into the store.
  const bool stored = get_shape(shape.id) == &shape;
  if (stored) {
    if (GeometryPtr kept = geometry_.find(shape.id)) return kept;
  }
  GeometryPtr geometry = shape_utils_.of(shape.type()).get_geometry(*this, shape);
  if (stored) geometry_.put(shape.id, geometry);
  return geometry;
}

Box Editor::get_shape_local_bounds(const ShapeRecord& shape) {
  const Rect2d b = get_shape_geometry(shape)->bounds();
  return {b.x, b.y, b.w, b.h};
}

}  // namespace penvas
