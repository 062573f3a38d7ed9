/*
 * Gives Box its helpers and rewrites a whole routing problem through an OrthoMap. Boxes and points
 * are mapped and re-sorted into min and max, each side's edge moves to the side its outward
 * direction maps to, with its values re-read there. Gaps and middle lines take the old axis that
 * maps onto each new axis, with its sign.
 */
#include "shapes/arrow/elbow/elbow_problem.hpp"

#include <algorithm>

namespace penvas::elbow {

namespace {

// Outward unit direction of each side, with y growing towards the bottom; any value but 0 to 2
// counts as left.
Vec2 side_direction(int side) {
  switch (side) {
    case top: return {0, -1};
    case right: return {1, 0};
    case bottom: return {0, 1};
    default: return {-1, 0};
  }
}

int side_of_direction(Vec2 d) {
  if (d.y < 0) return top;
  if (d.x > 0) return right;
  if (d.y > 0) return bottom;
  return left;
}

bool horizontal_side(int side) { return side == top || side == bottom; }

// A point on side `side` at coordinate `value`, `cross` across it.
Vec2 side_point(int side, double value, double cross) {
  return horizontal_side(side) ? Vec2{cross, value} : Vec2{value, cross};
}

// Both corners are mapped and re-sorted because a turn or flip can swap min and max: a half turn
// maps (0,0)-(10,5) to (-10,-5)-(0,0).
Box map_box(const Box& box, const OrthoMap& map) {
  const Vec2 a = map.apply({box.min_x, box.min_y});
  const Vec2 b = map.apply({box.max_x, box.max_y});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

End map_end(const End& end, const OrthoMap& map) {
  End out = end;
  out.original = map_box(end.original, map);
  out.expanded = map_box(end.expanded, map);
  out.spec.target = map.apply(end.spec.target);
  out.edges = {};
  for (int side = 0; side < 4; ++side) {
    const auto& edge = end.edges[static_cast<std::size_t>(side)];
    if (!edge) continue;
    // The edge's new side is found by mapping its outward direction: under kQuarterTurn a bottom
    // edge at y 50 with cross range 10..30 becomes a right edge at x 50 with cross range −30..−10,
    // re-sorted because the map reverses it.
    const int mapped = side_of_direction(map.apply(side_direction(side)));
    auto value_of = [&](Vec2 p) { return horizontal_side(mapped) ? p.y : p.x; };
    auto cross_of = [&](Vec2 p) { return horizontal_side(mapped) ? p.x : p.y; };
    Edge next;
    next.value = value_of(map.apply(side_point(side, edge->value, edge->cross_target)));
    // Only this point's value coordinate is read, so the 0 cross does not matter: each row of the
    // map takes a single input axis.
    if (edge->expanded) next.expanded = value_of(map.apply(side_point(side, *edge->expanded, 0)));
    next.cross_target = cross_of(map.apply(side_point(side, edge->value, edge->cross_target)));
    const double c0 = cross_of(map.apply(side_point(side, edge->value, edge->cross.low)));
    const double c1 = cross_of(map.apply(side_point(side, edge->value, edge->cross.high)));
    next.cross = {std::min(c0, c1), std::max(c0, c1)};
    next.is_partial = edge->is_partial;
    out.edges[static_cast<std::size_t>(mapped)] = next;
  }
  return out;
}

// A gap or middle line along the mapped axis (row of the map).
std::optional<double> mapped_line(int k_x, int k_y, const std::optional<double>& x, const std::optional<double>& y) {
  if (k_x != 0) return x ? std::optional<double>(k_x * *x) : std::nullopt;
  return y ? std::optional<double>(k_y * *y) : std::nullopt;
}

}  // namespace

Box Box::united(const Box& o) const {
  return {std::min(min_x, o.min_x), std::min(min_y, o.min_y), std::max(max_x, o.max_x), std::max(max_y, o.max_y)};
}

double Box::side(Side s) const {
  switch (s) {
    case top: return min_y;
    case right: return max_x;
    case bottom: return max_y;
    default: return min_x;
  }
}

Problem map_problem(const Problem& problem, const OrthoMap& map) {
  Problem out = problem;
  out.a = map_end(problem.a, map);
  out.b = map_end(problem.b, map);
  out.common_original = map_box(problem.common_original, map);
  out.common_expanded = map_box(problem.common_expanded, map);
  // Under kQuarterTurn (x' = y, y' = −x), gap_x becomes the old gap_y and gap_y becomes −gap_x;
  // expand is a plain length and is copied unchanged.
  out.gap_x = map.xx != 0 ? map.xx * problem.gap_x : map.xy * problem.gap_y;
  out.gap_y = map.yx != 0 ? map.yx * problem.gap_x : map.yy * problem.gap_y;
  out.mid_x = mapped_line(map.xx, map.xy, problem.mid_x, problem.mid_y);
  out.mid_y = mapped_line(map.yx, map.yy, problem.mid_x, problem.mid_y);
  out.bias = map.apply(problem.bias);
  return out;
}

}  // namespace penvas::elbow
