#pragma once

// The points where an elbow arrow may leave or enter a shape squarely: the
// outermost crossing of the outline by each of the four lines from the
// centre straight up, right, down and left.

#include "geometry/geometry2d.hpp"

#include <array>
#include <optional>
#include <span>

namespace penvas {

// Top, right, bottom, left (in the shape's space); a side point is missing
// when the outline is open, has no crossing there, or the point lies within
// `min_distance` of the centre (too close to aim at).
[[nodiscard]] std::array<std::optional<Vec2>, 4> side_points(std::span<const Vec2> outline, bool closed,
                                                             const Rect2d& bounds, double min_distance);

}  // namespace penvas
