/*
 * Answers nearest-point, containment and distance queries for shapes built from straight edges.
 * Polyline2d and Polygon2d share one edge walk, nearest_on_edges, and differ only in whether the
 * edge from the last point back to the first is tested. Polyline2d works out its bounds once, at
 * construction, and Polygon2d::contains uses them as a quick reject. Rectangle2d answers every
 * query straight from its box, without walking any edges.
 */
#include "geometry/polygon2d.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

Vec2 nearest_on_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double len2 = dot(d, d);
  const double t = len2 > 0 ? std::clamp(dot(p - a, d) / len2, 0.0, 1.0) : 0;
  return a + d * t;
}

// The nearest point on the edges through `points`, closing the ring when asked.
Vec2 nearest_on_edges(const std::vector<Vec2>& points, bool closed, Vec2 p) {
  // No points gives a default Vec2; one point is its own nearest point.
  if (points.empty()) return {};
  if (points.size() == 1) return points.front();
  Vec2 best = points.front();
  double best_d2 = distance_squared(p, best);
  const std::size_t n = points.size();
  // When closed, i=0 pairs the last point with the first, which adds the closing edge; an open
  // polyline starts at 1 and skips that edge.
  for (std::size_t i = closed ? 0 : 1; i < n; ++i) {
    const Vec2& a = points[i == 0 ? n - 1 : i - 1];
    const Vec2& b = points[i];
    // An edge whose box is farther than the best so far cannot hold a nearer point.
    const double dx = std::max({std::min(a.x, b.x) - p.x, 0.0, p.x - std::max(a.x, b.x)});
    const double dy = std::max({std::min(a.y, b.y) - p.y, 0.0, p.y - std::max(a.y, b.y)});
    // The squared gap to the edge's box is a lower bound on the distance to any point of the edge,
    // so an edge that cannot be strictly nearer is skipped.
    if (dx * dx + dy * dy >= best_d2) continue;
    const Vec2 q = nearest_on_segment(p, a, b);
    const double d2 = distance_squared(p, q);
    // Strict comparison keeps the earlier edge on ties.
    if (d2 < best_d2) {
      best = q;
      best_d2 = d2;
    }
  }
  return best;
}

}  // namespace

Polyline2d::Polyline2d(std::vector<Vec2> points) : Polyline2d(std::move(points), Kind{}) {}

// bounds_ is built from points_ after the move, which works because points_ is declared first and
// so is initialised first.
Polyline2d::Polyline2d(std::vector<Vec2> points, Kind kind)
    : Geometry2d(kind), points_(std::move(points)), bounds_(Rect2d::around(points_)) {}

Vec2 Polyline2d::nearest_point(Vec2 p) const { return nearest_on_edges(points_, false, p); }

Polygon2d::Polygon2d(std::vector<Vec2> points, bool filled)
    : Polyline2d(std::move(points), Kind{true, filled, false}) {}

Vec2 Polygon2d::nearest_point(Vec2 p) const { return nearest_on_edges(points(), true, p); }

bool Polygon2d::contains(Vec2 p) const {
  const auto& poly = points();
  // Fewer than three points enclose no area; a point outside the bounds is rejected before the
  // edge walk.
  if (poly.size() < 3 || !bounds().contains(p)) return false;
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[j];
    // An edge counts only if it straddles the horizontal line through p and crosses it to the
    // right of p. Horizontal edges never straddle, so the division is never by zero. Example:
    // square (0,0),(10,0),(10,10),(0,10) with p=(5,5) crosses only at x=10, which gives one
    // crossing, so p is inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Rectangle2d::Rectangle2d(Rect2d box, bool filled, bool label) : Geometry2d(Kind{true, filled, label}), box_(box) {}

std::vector<Vec2> Rectangle2d::vertices() const {
  return {{box_.x, box_.y}, {box_.max_x(), box_.y}, {box_.max_x(), box_.max_y()}, {box_.x, box_.max_y()}};
}

Vec2 Rectangle2d::nearest_point(Vec2 p) const {
  const Vec2 clamped{std::clamp(p.x, box_.x, box_.max_x()), std::clamp(p.y, box_.y, box_.max_y())};
  // A point outside the box clamps onto the box's nearest point; a point inside clamps to itself
  // and falls through to the edge search.
  if (!(clamped == p)) return clamped;
  // Inside: the nearest edge.
  const double left = p.x - box_.x, right = box_.max_x() - p.x, top = p.y - box_.y, bottom = box_.max_y() - p.y;
  const double least = std::min({left, right, top, bottom});
  // On ties the order left, right, top, bottom decides.
  if (least == left) return {box_.x, p.y};
  if (least == right) return {box_.max_x(), p.y};
  if (least == top) return {p.x, box_.y};
  return {p.x, box_.max_y()};
}

double Rectangle2d::distance(Vec2 p, bool inside_counts) const {
  const double dx = std::max({box_.x - p.x, 0.0, p.x - box_.max_x()});
  const double dy = std::max({box_.y - p.y, 0.0, p.y - box_.max_y()});
  // Outside the box, the result is the Euclidean distance to it. Example: box 0..10 on both axes,
  // p=(13,14) gives dx=3, dy=4 and 5.
  if (dx > 0 || dy > 0) return std::hypot(dx, dy);
  const double inside = std::min({p.x - box_.x, box_.max_x() - p.x, p.y - box_.y, box_.max_y() - p.y});
  // Inside, the result is the distance to the nearest edge, negated when filled or inside_counts:
  // p=(2,5) gives 2, or -2.
  return is_filled() || inside_counts ? -inside : inside;
}

}  // namespace penvas
