#pragma once

// Where an arrow's ends are: an unbound end is its `start` or `end` prop, a
// bound one the anchor on its target, with the target's outline in the
// arrow's space for the body to stop at.

#include "shapes/arrow/arrow_world.hpp"
#include "store/shape_props.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

struct ArrowEnd {
  // The terminal in the arrow's space.
  Vec2 point;
  std::optional<BindingRecord> binding;
  // The bound shape's id when bound.
  std::string target_id;
  // The target's outline (arrow space) and whether it is closed.
  std::vector<Vec2> outline;
  bool closed = false;
  // The target's geometry bounds in the arrow's space (axis-aligned).
  Rect2d bounds;
  // The anchor as a fraction of the target's bounds, as used.
  Vec2 anchor{0.5, 0.5};
  double target_stroke_width = 0;
  // How far the target is turned relative to the arrow (radians).
  double rotation = 0;
  // The visible area of a target clipped by a frame (closed, arrow space);
  // empty when nothing clips it.
  std::vector<Vec2> clip;
  [[nodiscard]] bool bound() const { return binding.has_value(); }
  [[nodiscard]] bool exact() const { return binding && binding->props.isExact; }
};

struct ArrowEnds {
  ArrowEnd start;
  ArrowEnd end;
};

[[nodiscard]] const ArrowProps& arrow_props(const ShapeRecord& arrow);
[[nodiscard]] ArrowEnds resolve_arrow_ends(ArrowWorld& world, const ShapeRecord& arrow);

}  // namespace penvas
