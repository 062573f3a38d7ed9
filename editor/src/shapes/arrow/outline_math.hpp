#pragma once

// Crossings of lines and circles with a target's outline, which the arrow
// takes as a list of points (closed outlines join the last to the first).

#include "geometry/vec2.hpp"

#include <optional>
#include <span>
#include <vector>

namespace penvas {

// Where the segment a-b crosses the outline.
[[nodiscard]] std::vector<Vec2> segment_outline_crossings(Vec2 a, Vec2 b, std::span<const Vec2> outline, bool closed);
// Where the circle crosses the outline.
[[nodiscard]] std::vector<Vec2> circle_outline_crossings(Vec2 centre, double radius, std::span<const Vec2> outline,
                                                         bool closed);
// The point of the outline nearest to p.
[[nodiscard]] std::optional<Vec2> nearest_outline_point(Vec2 p, std::span<const Vec2> outline, bool closed);
// How far along the open polyline its point nearest to p lies.
[[nodiscard]] double distance_along_nearest(std::span<const Vec2> polyline, Vec2 p);
// Whether p lies inside the closed outline.
[[nodiscard]] bool outline_contains(std::span<const Vec2> outline, Vec2 p);
// The circle through three points, nullopt when they are collinear.
struct Circle {
  Vec2 centre;
  double radius = 0;
};
[[nodiscard]] std::optional<Circle> circle_through(Vec2 a, Vec2 b, Vec2 c);

}  // namespace penvas
