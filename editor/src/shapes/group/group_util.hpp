#pragma once

// The group: no outline of its own. It stands for its children in the
// selection, is never hit, brushed or snapped to itself, and a resize
// resizes what it holds.

#include "shapes/shape_util.hpp"

namespace penvas {

class GroupShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] bool is_group_like(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool can_resize_children(const ShapeRecord&) const override { return true; }
};

}  // namespace penvas
