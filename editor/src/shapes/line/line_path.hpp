#pragma once

// A line's points in drawing order and the path through them: straight
// segments or a smooth curve, as its `spline` says.

#include "geometry/path_builder.hpp"
#include "store/shape_props.hpp"

#include <vector>

namespace penvas {

// The points sorted by their index keys.
[[nodiscard]] std::vector<const LinePoint*> sorted_line_points(const LineProps& props);
[[nodiscard]] std::vector<Vec2> line_vertices(const LineProps& props);

[[nodiscard]] PathBuilder line_path(const LineProps& props);

// The point halfway along the path's piece from vertex `i` to vertex `i + 1`
// (the middle of the arc for a curve).
[[nodiscard]] Vec2 line_segment_middle(const PathBuilder& path, std::size_t i);

}  // namespace penvas
