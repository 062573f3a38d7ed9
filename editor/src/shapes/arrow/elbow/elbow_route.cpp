/*
 * Turns two arrow ends into an orthogonal polyline. route_elbow lets ends on open outlines pick a
 * side, swaps the ends so that a side-constrained end comes first, and builds a Problem holding
 * each end's raw and grown box and its edge per side. Ends with no usable side, or ends crowding
 * each other, are turned into points and rebuilt. compute_gaps then sets the gaps and middle-leg
 * positions that choose_route reads while it tries side pairs in a fixed order of preference; the
 * result is trimmed at the outlines and turned back to the caller's start.
 */
#include "shapes/arrow/elbow/elbow_route.hpp"

#include "shapes/arrow/elbow/elbow_problem.hpp"
#include "shapes/arrow/elbow/elbow_families.hpp"
#include "shapes/arrow/elbow/open_end.hpp"
#include "shapes/arrow/outline_math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

using namespace elbow;

namespace {

Box box_of(const Rect2d& r) { return {r.x, r.y, r.max_x(), r.max_y()}; }

// Makes the end a zero-size point at its target. Edge-snapped ends keep only the axis of their
// side (left, right or x_axis become x_axis, top or bottom become y_axis, none stays none); any
// other snap drops the side and the arrowhead offset, so the route may leave the point any way and
// end on the target itself.
void make_point(ElbowEnd& end) {
  end.is_point = true;
  end.bounds = {end.target.x, end.target.y, 0, 0};
  if (end.snap == "edge" || end.snap == "edge-point") {
    if (end.side == ElbowSide::left || end.side == ElbowSide::right || end.side == ElbowSide::x_axis) {
      end.side = ElbowSide::x_axis;
    } else if (end.side != ElbowSide::none) {
      end.side = ElbowSide::y_axis;
    }
  } else {
    end.side = ElbowSide::none;
    end.arrowhead_offset = 0;
  }
}

bool horizontal(int side) { return side == top || side == bottom; }

// Builds end e's edge on one side, or nullopt when that side cannot be used. value is the side's
// coordinate; for shapes, expanded moves it outward by expand_leg, and outward is negative for top
// and left. cross is the span along the side and cross_target the target's coordinate on that
// span.
std::optional<Edge> compute_edge(const End& e, int side, const End& o, const ElbowOptions& options, bool same_snap) {
  Edge edge;
  const Box& box = e.original;
  edge.value = box.side(static_cast<Side>(side));
  const double outward = side == top || side == left ? -1 : 1;
  if (!e.spec.is_point) edge.expanded = edge.value + outward * options.expand_leg;
  edge.cross = horizontal(side) ? Range{box.min_x, box.max_x} : Range{box.min_y, box.max_y};
  edge.cross_target = horizontal(side) ? e.spec.target.x : e.spec.target.y;
  const Box& ob = o.original;
  Range along = horizontal(side) ? Range{ob.min_y, ob.max_y} : Range{ob.min_x, ob.max_x};
  if (!o.spec.is_point) {
    // Room for a leg beyond the other end's far side.
    if (side == top) along.high += 2 * options.min_leg;
    if (side == bottom) along.low -= 2 * options.min_leg;
    if (side == left) along.high += 2 * options.min_leg;
    if (side == right) along.low -= 2 * options.min_leg;
  }
  const Range grown = horizontal(side) ? Range{ob.min_x - options.expand_leg, ob.max_x + options.expand_leg}
                                       : Range{ob.min_y - options.expand_leg, ob.max_y + options.expand_leg};
  // When this side's line lies within the other shape's span across it, and both ends are shapes
  // not snapped to one target, the other box's span along the side, grown by expand_leg, is cut
  // out of the edge and the longer leftover piece is kept. Example: cross [0, 100] and grown [30,
  // 60] leave [0, 30] and [60, 100]; the 40-long second piece is kept and marked partial. Equal
  // pieces keep the lower one, and no leftover makes the side unusable.
  if (along.contains(edge.value) && !e.spec.is_point && !o.spec.is_point && !same_snap) {
    std::vector<Range> pieces;
    if (grown.low > edge.cross.low) pieces.push_back({edge.cross.low, std::min(grown.low, edge.cross.high)});
    if (grown.high < edge.cross.high) pieces.push_back({std::max(grown.high, edge.cross.low), edge.cross.high});
    if (pieces.empty()) return std::nullopt;
    const Range whole = edge.cross;
    if (pieces.size() == 1) {
      edge.cross = pieces[0];
    } else {
      edge.cross = pieces[0].high - pieces[0].low >= pieces[1].high - pieces[1].low ? pieces[0] : pieces[1];
    }
    edge.is_partial = edge.cross.low != whole.low || edge.cross.high != whole.high;
  }
  // The target must lie on what is left, so a partial edge whose piece misses the target is
  // dropped too.
  if (!edge.cross.contains(edge.cross_target)) return std::nullopt;
  return edge;
}

bool usable(ElbowSide constraint, int side) {
  switch (constraint) {
    case ElbowSide::none: return true;
    case ElbowSide::x_axis: return side == left || side == right;
    case ElbowSide::y_axis: return side == top || side == bottom;
    case ElbowSide::top: return side == top;
    case ElbowSide::right: return side == right;
    case ElbowSide::bottom: return side == bottom;
    case ElbowSide::left: return side == left;
  }
  return false;
}

bool has_usable(const End& e) {
  for (int s = 0; s < 4; ++s) {
    if (e.edges[static_cast<std::size_t>(s)] && usable(e.spec.side, s)) return true;
  }
  return false;
}

// Points keep their zero-size box as the grown one. Edges stay empty until compute_edges runs.
End end_of(const ElbowEnd& spec, const ElbowOptions& options) {
  End end;
  end.spec = spec;
  end.original = box_of(spec.bounds);
  end.expanded = spec.is_point ? end.original : end.original.grown(options.expand_leg);
  return end;
}

void compute_edges(Problem& p, const ElbowOptions& options) {
  // The non-empty id check keeps two unbound ends, whose ids are both empty, from counting as one
  // shape. With same_snap set, compute_edge does not cut either end's edges by the other's box.
  const bool same_snap = !p.a.spec.target_id.empty() && p.a.spec.target_id == p.b.spec.target_id &&
                         (p.a.spec.snap == "edge" || p.a.spec.snap == "edge-point") &&
                         (p.b.spec.snap == "edge" || p.b.spec.snap == "edge-point");
  for (int s = 0; s < 4; ++s) {
    p.a.edges[static_cast<std::size_t>(s)] = compute_edge(p.a, s, p.b, options, same_snap);
    p.b.edges[static_cast<std::size_t>(s)] = compute_edge(p.b, s, p.a, options, same_snap);
  }
}

double end_room(const End& e, const ElbowOptions& options) {
  return e.spec.is_point ? 3 * e.spec.min_end_segment : options.min_leg;
}

struct MidRanges {
  std::optional<Range> x;
  std::optional<Range> y;
};

MidRanges compute_gaps(Problem& p, const ElbowOptions& options, double midpoint) {
  const Box& a = p.a.original;
  const Box& b = p.b.original;
  // Positive when b starts that far past a's far side, negative by the separation when b lies
  // before a, and zero when they overlap. Example: a over x 200 to 300 and b over 0 to 100 give
  // -(200 - 100) = -100.
  p.gap_x = b.min_x - a.max_x >= 0 ? b.min_x - a.max_x : -std::max(0.0, a.min_x - b.max_x);
  p.gap_y = b.min_y - a.max_y >= 0 ? b.min_y - a.max_y : -std::max(0.0, a.min_y - b.max_y);
  const double needed = end_room(p.a, options) + end_room(p.b, options);
  auto edge_of = [&](const End& e, bool far_side_max, char axis) {
    const double m = 3 * e.spec.min_end_segment;
    const double t = axis == 'x' ? e.spec.target.x : e.spec.target.y;
    if (e.spec.is_point) return far_side_max ? t + m : t - m;
    if (axis == 'x') return far_side_max ? e.expanded.max_x : e.expanded.min_x;
    return far_side_max ? e.expanded.max_y : e.expanded.min_y;
  };
  MidRanges ranges;
  // Each range runs from a's side facing b to b's side facing a, so low exceeds high when b lies
  // before a. Point ends use their target three minimum end segments out, shapes their grown box
  // side. Example: 136 to 214 with midpoint 0.5 puts the middle leg at 175.
  if (p.gap_x > needed) ranges.x = Range{edge_of(p.a, true, 'x'), edge_of(p.b, false, 'x')};
  if (p.gap_x < -needed) ranges.x = Range{edge_of(p.a, false, 'x'), edge_of(p.b, true, 'x')};
  if (p.gap_y > needed) ranges.y = Range{edge_of(p.a, true, 'y'), edge_of(p.b, false, 'y')};
  if (p.gap_y < -needed) ranges.y = Range{edge_of(p.a, false, 'y'), edge_of(p.b, true, 'y')};
  p.mid_x.reset();
  p.mid_y.reset();
  if (ranges.x) p.mid_x = ranges.x->low + (ranges.x->high - ranges.x->low) * midpoint;
  if (ranges.y) p.mid_y = ranges.y->low + (ranges.y->high - ranges.y->low) * midpoint;
  return ranges;
}

// The side this end must leave from, or nullopt when it is free. An axis constraint picks the side
// facing the other end by comparing box centres, falling back to the other side on that axis when
// the facing side has no edge. A named side is returned even when its edge is missing.
std::optional<int> fixed_side(const End& e, const End& other) {
  const auto has = [&](int s) { return e.edges[static_cast<std::size_t>(s)].has_value(); };
  const double cx = (e.original.min_x + e.original.max_x) / 2;
  const double cy = (e.original.min_y + e.original.max_y) / 2;
  const double ox = (other.original.min_x + other.original.max_x) / 2;
  const double oy = (other.original.min_y + other.original.max_y) / 2;
  switch (e.spec.side) {
    case ElbowSide::none: return std::nullopt;
    case ElbowSide::x_axis:
      if (cx > ox && has(left)) return left;
      if (has(right)) return right;
      return std::nullopt;
    case ElbowSide::y_axis:
      if (cy > oy && has(top)) return top;
      if (has(bottom)) return bottom;
      return std::nullopt;
    case ElbowSide::top: return top;
    case ElbowSide::right: return right;
    case ElbowSide::bottom: return bottom;
    case ElbowSide::left: return left;
  }
  return std::nullopt;
}

int opposite(int side) { return (side + 2) % 4; }

std::optional<ElbowRoute> best_of(const Problem& p, int a_side, std::initializer_list<int> b_sides) {
  std::vector<std::pair<int, int>> pairs;
  for (const int b : b_sides) pairs.emplace_back(a_side, b);
  return best_route(p, pairs);
}

// The right/left-to-top/bottom direct choices share their edge conditions.
bool right_to(const Problem& p, int a_side, int b_side) {
  const auto& a = p.a.edges[static_cast<std::size_t>(a_side)];
  const auto& b = p.b.edges[static_cast<std::size_t>(b_side)];
  // Both edges must exist. along holds when a's exp_or_value is not past b's target in the
  // direction a leaves. across holds when a's target coordinate lies at or before b's top edge
  // position, or at or after its bottom one.
  if (!a || !b) return false;
  const bool a_right = a_side == right;
  const bool to_top = b_side == top;
  const bool along = a_right ? a->exp_or_value() <= b->cross_target : a->exp_or_value() >= b->cross_target;
  const bool across = to_top ? a->cross_target <= b->exp_or_value() : a->cross_target >= b->exp_or_value();
  return along && across;
}

// Tries the most constrained cases first: both sides fixed, then a single fixed side, then
// heuristics from the gaps, and last every pair of sides that both have edges. A fixed b with a
// free a has no branch of its own.
std::optional<ElbowRoute> choose_route(const Problem& p) {
  const auto a_fixed = fixed_side(p.a, p.b);
  const auto b_fixed = fixed_side(p.b, p.a);
  if (a_fixed && b_fixed) {
    if (auto route = route_for(p, *a_fixed, *b_fixed)) return route;
    const int as = *a_fixed;
    const int bs = *b_fixed;
    // When the fixed pair fails, point ends may flip to their opposite side: two points try three
    // flipped pairs, and a single point flips only its own side. Two shapes give up.
    if (p.a.spec.is_point && p.b.spec.is_point) {
      return best_route(p, {{opposite(as), opposite(bs)}, {as, opposite(bs)}, {opposite(as), bs}});
    }
    if (p.a.spec.is_point) return route_for(p, opposite(as), bs);
    if (p.b.spec.is_point) return route_for(p, as, opposite(bs));
    return std::nullopt;
  }
  if (a_fixed) {
    const int as = *a_fixed;
    std::optional<ElbowRoute> route;
    if (as == right) {
      // A straight right-to-left route is tried only when b lies to the right, further off
      // horizontally than vertically, and a middle x exists. Example: gap_x 80 with gap_y -20
      // qualifies.
      if (p.gap_x > 0 && p.gap_x > std::abs(p.gap_y) && p.mid_x) {
        route = route_for(p, right, left);
      } else if (right_to(p, right, top)) {
        route = route_for(p, right, top);
      } else if (right_to(p, right, bottom)) {
        route = route_for(p, right, bottom);
      }
    } else if (as == left) {
      if (p.gap_x < 0 && std::abs(p.gap_x) > std::abs(p.gap_y) && p.mid_x) {
        route = route_for(p, left, right);
      } else if (right_to(p, left, top)) {
        route = route_for(p, left, top);
      } else if (right_to(p, left, bottom)) {
        route = route_for(p, left, bottom);
      }
    }
    if (route) return route;
    switch (as) {
      case top: route = best_of(p, top, {bottom, right, left, top}); break;
      case bottom: route = best_of(p, bottom, {top, right, left, bottom}); break;
      case left: route = best_of(p, left, {right, bottom, left, top}); break;
      default: route = best_of(p, right, {left, bottom, right, top}); break;
    }
    if (route) return route;
  }
  // The +1 favours horizontal routes when the gaps are nearly equal: |gap_x| 40 against |gap_y|
  // 40.5 still goes horizontal. Ends overlapping in x have no mid_x, so they skip this branch.
  if (std::abs(p.gap_x) + 1 > std::abs(p.gap_y) && p.mid_x) {
    if (auto route = route_for(p, p.gap_x > 0 ? right : left, p.gap_x > 0 ? left : right)) return route;
  } else if (p.a.spec.is_point && p.b.spec.is_point) {
    if (auto route = route_for(p, p.gap_y > 0 ? bottom : top, p.gap_y > 0 ? top : bottom)) return route;
  } else {
    std::optional<ElbowRoute> route;
    // The first pair that right_to accepts ends the search, whatever route_for returns for it.
    for (const auto& [as, bs] : {std::pair{right, top}, {right, bottom}, {left, top}, {left, bottom}}) {
      if (right_to(p, as, bs)) {
        route = route_for(p, as, bs);
        break;
      }
    }
    if (!route && p.gap_y > 0 && p.mid_y) route = route_for(p, bottom, top);
    if (!route && p.gap_y < 0 && p.mid_y) route = route_for(p, top, bottom);
    if (route) return route;
  }
  std::vector<std::pair<int, int>> pairs;
  for (const int as : {right, bottom, left, top}) {
    if (!p.a.edges[static_cast<std::size_t>(as)]) continue;
    for (const int bs : {right, bottom, left, top}) {
      if (p.b.edges[static_cast<std::size_t>(bs)]) pairs.emplace_back(as, bs);
    }
  }
  return best_route(p, pairs);
}

double manhattan(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Stops the route's first leg at the end's outline, with room for its head.
void trim_end(ElbowRoute& route, bool at_start, const ElbowEnd& end, const ElbowEnd& other) {
  if (end.outline.empty() || route.points.size() < 2) return;
  auto& pts = route.points;
  const std::size_t pi = at_start ? 0 : pts.size() - 1;
  const std::size_t ni = at_start ? 1 : pts.size() - 2;
  const Vec2 p = pts[pi];
  const Vec2 n = pts[ni];
  // The candidate nearest by Manhattan distance to the neighbour point wins for closed outlines;
  // for open outlines, the one nearest to the target wins.
  const Vec2 reference = end.closed ? n : end.target;
  std::optional<Vec2> contact;
  if (end.is_exact) {
    contact = end.target;
  } else {
    // Candidates are the crossings of the last leg with the outline, plus the target itself when
    // it lies inside a closed outline or within max(1, arrowhead_offset) of the outline.
    auto candidates = segment_outline_crossings(n, end.target, end.outline, end.closed);
    const bool inside = end.closed && outline_contains(end.outline, end.target);
    const auto near = nearest_outline_point(end.target, end.outline, end.closed);
    if (inside || (near && distance(*near, end.target) <= std::max(1.0, end.arrowhead_offset))) {
      candidates.push_back(end.target);
    }
    for (const Vec2 c : candidates) {
      if (!contact || manhattan(c, reference) < manhattan(*contact, reference)) contact = c;
    }
  }
  if (!contact) return;
  // The end is pulled back from the contact by the arrowhead offset, or by less on a short leg.
  // Example: offset 10 and a 15-long leg give 15 - 10 = 5. If that falls below min_end_segment, it
  // becomes 0 or more when this end's box holds the other target, and -10 otherwise, which pushes
  // the end past the contact.
  double o = end.arrowhead_offset;
  const double to_contact = manhattan(n, *contact);
  if (to_contact < 2 * end.arrowhead_offset) o = to_contact - end.arrowhead_offset;
  if (o < end.min_end_segment) {
    const bool holds_other = end.bounds.contains(other.target);
    o = holds_other ? std::max(0.0, o) : -end.arrowhead_offset;
  }
  Vec2 next = *contact;
  if (!end.is_exact && o != 0) {
    const Vec2 towards = unit(n - *contact);
    next = *contact + towards * o;
    // A pushed-in end that falls outside a closed outline goes back to the contact. Otherwise a
    // point halfway between the neighbour and the new end is inserted beside the end and listed in
    // skip.
    if (o < 0) {
      const bool inside = end.closed && outline_contains(end.outline, next);
      if (!inside) {
        next = *contact;
      } else {
        const Vec2 extra = lerp(n, next, 0.5);
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at_start ? 1 : pts.size() - 1), extra);
        route.skip.push_back(extra);
      }
    }
  }
  const std::size_t end_index = at_start ? 0 : pts.size() - 1;
  const std::size_t neighbour = at_start ? 1 : pts.size() - 2;
  route.distance += manhattan(pts[neighbour], next) - manhattan(p, reference);
  pts[end_index] = next;
}

// Removes the bend after a first leg shorter than start_min, or before a last leg shorter than
// end_min, and realigns the new neighbour so the leg stays axis-aligned. Example: (0,0), (0,5),
// (50,5), (50,100) with start_min 10 loses (0,5), and (50,5) becomes (50,0).
void drop_short_end_legs(ElbowRoute& route, double start_min, double end_min) {
  auto& pts = route.points;
  if (pts.size() >= 3 && manhattan(pts[0], pts[1]) < start_min) {
    const bool vertical = std::abs(pts[0].x - pts[1].x) < 0.01;
    pts.erase(pts.begin() + 1);
    if (pts.size() >= 3) {
      if (vertical) {
        pts[1].y = pts[0].y;
      } else {
        pts[1].x = pts[0].x;
      }
    }
  }
  const std::size_t n = pts.size();
  if (n >= 3 && manhattan(pts[n - 1], pts[n - 2]) < end_min) {
    const bool vertical = std::abs(pts[n - 1].x - pts[n - 2].x) < 0.01;
    pts.erase(pts.end() - 2);
    const std::size_t m = pts.size();
    if (m >= 3) {
      if (vertical) {
        pts[m - 2].y = pts[m - 1].y;
      } else {
        pts[m - 2].x = pts[m - 1].x;
      }
    }
  }
}

}  // namespace

// The exact centre has no side. Otherwise the axis with the larger offset from 0.5 wins, and x
// wins near-ties within 0.0001. Example: (0.9, 0.2) is 0.4 off in x and 0.3 in y, so it gives
// right.
ElbowSide side_of_anchor(Vec2 anchor) {
  if (std::abs(anchor.x - 0.5) < 0.000001 && std::abs(anchor.y - 0.5) < 0.000001) return ElbowSide::none;
  if (std::abs(anchor.x - 0.5) > std::abs(anchor.y - 0.5) - 0.0001) {
    return anchor.x < 0.5 ? ElbowSide::left : ElbowSide::right;
  }
  return anchor.y < 0.5 ? ElbowSide::top : ElbowSide::bottom;
}

std::optional<ElbowRoute> route_elbow(ElbowEnd start, ElbowEnd end, const ElbowOptions& options) {
  // Each call reads only the other end's target, which neither call changes, so the order of the
  // two calls does not matter.
  adjust_open_end(start, end, options);
  adjust_open_end(end, start, options);
  // A constrained end becomes a, where choose_route's single-fixed-side branch looks. The midpoint
  // is mirrored so the middle leg keeps its place as seen from the caller's start, e.g. 0.3
  // becomes 0.7.
  const bool swapped = start.side == ElbowSide::none && end.side != ElbowSide::none;
  if (swapped) std::swap(start, end);
  const double midpoint = swapped ? 1 - options.midpoint : options.midpoint;

  Problem p;
  p.expand = options.expand_leg;
  p.a = end_of(start, options);
  p.b = end_of(end, options);
  compute_edges(p, options);
  // An end with no usable side turns the other end into a point, and an end whose grown box holds
  // the other's target becomes a point itself. Both ends are then rebuilt from their changed specs
  // and their edges recomputed.
  if (!has_usable(p.a) || !has_usable(p.b)) {
    if (!has_usable(p.a)) make_point(p.b.spec);
    if (!has_usable(p.b)) make_point(p.a.spec);
    if (box_of(p.b.spec.bounds).grown(options.expand_leg).contains(p.a.spec.target)) make_point(p.b.spec);
    if (box_of(p.a.spec.bounds).grown(options.expand_leg).contains(p.b.spec.target)) make_point(p.a.spec);
    p.a = end_of(p.a.spec, options);
    p.b = end_of(p.b.spec, options);
    compute_edges(p, options);
  }
  p.common_original = p.a.original.united(p.b.original);
  p.common_expanded = p.a.expanded.united(p.b.expanded);
  const MidRanges ranges = compute_gaps(p, options, midpoint);

  auto route = choose_route(p);
  if (!route) return std::nullopt;
  trim_end(*route, true, p.a.spec, p.b.spec);
  trim_end(*route, false, p.b.spec, p.a.spec);
  drop_short_end_legs(*route, p.a.spec.min_end_segment, p.b.spec.min_end_segment);
  // When the ends were swapped, the ranges and the point order are turned back to the caller's
  // start.
  auto report = [&](const std::optional<Range>& r) -> std::optional<ElbowRange> {
    if (!r) return std::nullopt;
    return swapped ? ElbowRange{r->high, r->low} : ElbowRange{r->low, r->high};
  };
  route->mid_x = report(ranges.x);
  route->mid_y = report(ranges.y);
  if (swapped) std::reverse(route->points.begin(), route->points.end());
  return route;
}

}  // namespace penvas
