#pragma once

#include "geometry/stroke_sample.hpp"
#include "geometry/vec2.hpp"

#include <span>
#include <string>

namespace penvas {

// The quadratic path through the midpoints of consecutive points, with each
// point as a control point (smoothPathThroughPoints); appended to `out`.
// Fewer than two points add nothing; two points add a straight line.
void smooth_path_through_points(std::span<const Vec2> points, bool closed, std::string& out);
// The same through the samples' smoothed points.
void smooth_path_through_points(std::span<const StrokeSample> samples, bool closed, std::string& out);

[[nodiscard]] std::string smooth_path_through_points(std::span<const Vec2> points, bool closed = true);

}  // namespace penvas
