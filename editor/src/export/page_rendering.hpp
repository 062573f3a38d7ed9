#pragma once

// What the canvas needs to place every shape of the current page: paint
// order, effective opacity, page transform, page bounds and the clip that
// ancestor frames impose. Computed in one walk down the page's tree, so each
// transform and clip is built once from its parent's.

#include "geometry/affine.hpp"
#include "geometry/vec2.hpp"
#include "store/records.hpp"

#include <optional>
#include <vector>

namespace penvas {

class Editor;

struct RenderingShape {
  const ShapeRecord* shape = nullptr;  // valid until the store next changes
  double opacity = 1;                  // own times every ancestor's
  Affine transform;                       // shape space -> page space
  Box bounds;                          // page space
  // Page-space polygon the shape is clipped to; empty when clipped away,
  // absent when no ancestor clips.
  std::optional<std::vector<Vec2>> clip;
};

// Depth first by index: a parent before its children, children in stacking order.
[[nodiscard]] std::vector<RenderingShape> current_page_rendering_shapes(Editor& editor);

}  // namespace penvas
