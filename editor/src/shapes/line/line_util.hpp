#pragma once

// The line: an open polyline through its points in index order, dragged by
// its own vertex handles rather than the box's.

#include "shapes/shape_util.hpp"

namespace penvas {

class LineShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord&) const override { return true; }
};

}  // namespace penvas
