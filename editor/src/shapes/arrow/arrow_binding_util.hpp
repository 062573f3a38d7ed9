#pragma once

// Finding what an arrow's end points at, and binding the end to it.

#include "shapes/arrow/arrow_world.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

struct EndTarget {
  std::string target_id;
  ArrowBindingProps props;
  // For an elbow arrow: the target's enabled side points and, when the end
  // snapped to its edge or a side point, that point (the target's space).
  std::vector<Vec2> side_points;
  std::optional<Vec2> snapped;
};

// The target under `page` for the terminal of `arrow`, with the anchor and
// snap the pointer gives; nullopt without one (Ctrl held, nothing there).
// `precise` is the drag's own judgement.
[[nodiscard]] std::optional<EndTarget> find_end_target(ArrowWorld& world, const ShapeRecord& arrow,
                                                       std::string_view terminal, Vec2 page, bool precise);

// What is shown of `target` while the arrow tool hovers it, before any end
// is on it: its outline and, for an elbow arrow, its side points.
[[nodiscard]] ArrowHint hover_hint(ArrowWorld& world, const ShapeRecord& target, bool elbow);

// Binds the terminal where `page` points, or lets it go (the end prop then
// takes the handle's position). Returns the arrow with its prop updated.
[[nodiscard]] ShapeRecord drag_arrow_end(ArrowWorld& world, const ShapeRecord& arrow, std::string_view terminal,
                                         Vec2 local, bool precise);

}  // namespace penvas
