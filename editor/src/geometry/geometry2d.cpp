/*
 * Box building, plus default distance and hit tests that use only a geometry's nearest_point,
 * contains, vertices and kind flags, so a subclass need only supply those. The segment distance
 * helpers here also serve the round geometries.
 */
#include "geometry/geometry2d.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

Rect2d Rect2d::around(std::span<const Vec2> points) {
  if (points.empty()) return {};
  double min_x = points[0].x, max_x = min_x, min_y = points[0].y, max_y = min_y;
  for (const Vec2& p : points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

Rect2d Rect2d::united(const Rect2d& other) const {
  const double min_x = std::min(x, other.x);
  const double min_y = std::min(y, other.y);
  // A zero-sized box still counts: uniting a default box at the origin with one at (10, 10)
  // stretches the result to the origin.
  return {min_x, min_y, std::max(max_x(), other.max_x()) - min_x, std::max(max_y(), other.max_y()) - min_y};
}

double Geometry2d::distance(Vec2 p, bool inside_counts) const {
  const double d = penvas::distance(p, nearest_point(p));
  // Negative only for a closed figure that is filled or inside_counts, whatever contains() says
  // otherwise.
  if (is_closed() && (is_filled() || inside_counts) && contains(p)) return -d;
  return d;
}

bool Geometry2d::hit_test_point(Vec2 p, double margin, bool hit_inside) const {
  if (is_closed() && (is_filled() || hit_inside) && contains(p)) return true;
  return penvas::distance(p, nearest_point(p)) <= margin;
}

bool Geometry2d::hit_test_segment(Vec2 a, Vec2 b, double margin) const {
  if (is_closed() && is_filled() && (contains(a) || contains(b))) return true;
  const std::vector<Vec2> outline = vertices();
  if (outline.empty()) return false;
  // A single vertex is tested as a point.
  if (outline.size() == 1) return segment_distance(outline.front(), a, b) <= margin;
  const std::size_t n = outline.size();
  // A closed outline starts at i = 0, pairing the last vertex with the first to close the loop; an
  // open one starts at 1.
  for (std::size_t i = is_closed() ? 0 : 1; i < n; ++i) {
    if (segment_to_segment_distance(a, b, outline[i == 0 ? n - 1 : i - 1], outline[i]) <= margin) return true;
  }
  return false;
}

double segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double len2 = dot(d, d);
  // t is the projection onto the segment clamped to its ends; a zero-length segment measures to a.
  const double t = len2 > 0 ? std::clamp(dot(p - a, d) / len2, 0.0, 1.0) : 0;
  return penvas::distance(p, a + d * t);
}

namespace {

bool segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double d1 = cross(d - c, a - c), d2 = cross(d - c, b - c);
  const double d3 = cross(b - a, c - a), d4 = cross(b - a, d - a);
  // Signs must be strictly opposite, so touching or collinear segments fall through to the
  // endpoint distances, which give 0 when an end lies on the other segment.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

double segment_to_segment_distance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (segments_cross(a, b, c, d)) return 0;
  // Segments that do not cross are nearest at one of the four endpoints.
  return std::min({segment_distance(a, c, d), segment_distance(b, c, d), segment_distance(c, a, b),
                   segment_distance(d, a, b)});
}

}  // namespace penvas
