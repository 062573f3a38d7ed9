/*
 * Builds axis-aligned elbow routes between two ends from a fixed set of route shapes. route_for
 * picks the OrthoMap that turns A's leaving side to the right and, from the side B's entry lands
 * on in that frame, one of three builders; a bottom entry reuses to_top after a vertical flip.
 * Each builder maps the problem with map_problem, tries its simplest shape first and falls back to
 * longer detours priced by estimated length. RouteBuilder maps every point back and tidies the
 * route, and best_route compares the candidates' results.
 */
#include "shapes/arrow/elbow/elbow_families.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace penvas::elbow {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Collects a route's points, mapping each back to the original frame and
// merging points that continue the previous leg.
class RouteBuilder {
 public:
  // back_ is the transpose, which undoes each of these maps because they only permute and negate
  // axes; swaps_ is set for the quarter turns, whose xx is 0.
  RouteBuilder(std::string name, const OrthoMap& map) : back_(map.inverse()), swaps_(map.swaps_axes()) {
    route_.name = std::move(name);
  }
  // handle_axis marks the leg ending at this point as the route's handle: it records that leg's
  // raw ends and midpoint, and the axis letter is swapped when the map swaps axes so it names the
  // original frame's axis.
  RouteBuilder& add(Vec2 canonical, char handle_axis = 0) {
    const Vec2 n = back_.apply(canonical);
    if (handle_axis != 0 && last_raw_) {
      const char axis = swaps_ ? (handle_axis == 'x' ? 'y' : 'x') : handle_axis;
      route_.handle = ElbowHandle{axis, lerp(*last_raw_, n, 0.5), *last_raw_, n};
    }
    // last_raw_ keeps the point as given, before the merging below, so a later handle leg starts
    // where the canonical route put it.
    last_raw_ = n;
    auto& pts = route_.points;
    // Points within 0.01 of the last are dropped, and a point continuing the last leg along the
    // same axis moves the last point instead of adding a corner: (0,0), (10,0), then (20,0) leaves
    // (0,0), (20,0).
    if (!pts.empty()) {
      Vec2& p = pts.back();
      if (std::abs(n.x - p.x) < 0.01 && std::abs(n.y - p.y) < 0.01) return *this;
      if (pts.size() >= 2) {
        const Vec2 q = pts[pts.size() - 2];
        if (std::abs(n.x - p.x) < 0.01 && std::abs(q.x - p.x) < 0.01) {
          p.y = n.y;
          return *this;
        }
        if (std::abs(n.y - p.y) < 0.01 && std::abs(q.y - p.y) < 0.01) {
          p.x = n.x;
          return *this;
        }
      }
    }
    pts.push_back(n);
    return *this;
  }
  // distance is the Manhattan length of the merged points; the route is moved out, so each builder
  // yields one route.
  ElbowRoute finish() {
    route_.distance = 0;
    for (std::size_t i = 1; i < route_.points.size(); ++i) {
      route_.distance += std::abs(route_.points[i].x - route_.points[i - 1].x) +
                         std::abs(route_.points[i].y - route_.points[i - 1].y);
    }
    return std::move(route_);
  }

 private:
  OrthoMap back_;
  bool swaps_ = false;
  std::optional<Vec2> last_raw_;
  ElbowRoute route_;
};

// A pointer to the side's usable edge, or null when that side has none.
const Edge* edge(const End& e, int side) {
  const auto& found = e.edges[static_cast<std::size_t>(side)];
  return found ? &*found : nullptr;
}

// In this frame A leaves by its right edge and B is entered by its left edge.
std::optional<ElbowRoute> to_left(const Problem& original, OrthoMap map) {
  Problem p = map_problem(original, map);
  const Edge* a = edge(p.a, right);
  const Edge* b = edge(p.b, left);
  if (a == nullptr || b == nullptr) return std::nullopt;
  // A vertical flip after the map negates the cross targets, so from here on A's exit is at a
  // smaller y than B's entry and each shape below only needs to step down.
  if (a->cross_target > b->cross_target) {
    map = kVerticalFlip.after(map);
    p = map_problem(original, map);
    a = edge(p.a, right);
    b = edge(p.b, left);
    if (a == nullptr || b == nullptr) return std::nullopt;
  }
  // A positive horizontal gap with a middle line gives the plain step: right to mid_x, down, right
  // into B, with the vertical leg as the handle.
  if (p.gap_x > 0 && p.mid_x) {
    return RouteBuilder("to left 1", map)
        .add({a->value, a->cross_target})
        .add({*p.mid_x, a->cross_target})
        .add({*p.mid_x, b->cross_target}, 'x')
        .add({b->value, b->cross_target})
        .finish();
  }
  // Every detour below leaves A and enters B by their edges' expanded lines, so both must exist.
  if (!a->expanded || !b->expanded) return std::nullopt;
  const double ae = *a->expanded;
  const double be = *b->expanded;
  // A horizontal middle line lets the route leave A, run along mid_y and come back into B from
  // beyond its left side.
  if (p.mid_y) {
    return RouteBuilder("to left 2", map)
        .add({a->value, a->cross_target})
        .add({ae, a->cross_target})
        .add({ae, *p.mid_y})
        .add({be, *p.mid_y}, 'y')
        .add({be, b->cross_target})
        .add({b->value, b->cross_target})
        .finish();
  }
  // Without either middle line, three detours are priced: r passes the common box's right and
  // bottom sides, i its top and left sides with bias.y added, and q runs between A's expanded
  // bottom and B's expanded top through mid_x, only when gap_x < 0. r wins only when strictly
  // cheapest, and i beats q only when strictly less.
  const Box& c = p.common_expanded;
  const double e = p.expand;
  const double r = std::abs(a->value - c.max_x) + std::abs(a->cross_target - c.max_y) + std::abs(c.max_x - be) +
                   std::abs(c.max_y - b->cross_target) + e + 6;
  const double i = e + std::abs(a->cross_target - c.min_y) + std::abs(ae - c.min_x) +
                   std::abs(c.min_y - b->cross_target) + std::abs(c.min_x - b->value) + 6 + p.bias.y;
  const double q = p.gap_x < 0 && p.mid_x ? e + std::abs(a->cross_target - p.a.expanded.max_y) + c.width() +
                                                 std::abs(p.a.expanded.max_y - p.b.expanded.min_y) +
                                                 std::abs(p.b.expanded.min_y - b->cross_target) + e + 8
                                           : kInfinity;
  if (r < i && r < q) {
    return RouteBuilder("to left 3", map)
        .add({a->value, a->cross_target})
        .add({c.max_x, a->cross_target})
        .add({c.max_x, c.max_y})
        .add({be, c.max_y})
        .add({be, b->cross_target})
        .add({b->value, b->cross_target})
        .finish();
  }
  if (i < q) {
    return RouteBuilder("to left 4", map)
        .add({a->value, a->cross_target})
        .add({ae, a->cross_target})
        .add({ae, c.min_y})
        .add({c.min_x, c.min_y})
        .add({c.min_x, b->cross_target})
        .add({b->value, b->cross_target})
        .finish();
  }
  if (!p.mid_x) return std::nullopt;
  return RouteBuilder("to left 5", map)
      .add({a->value, a->cross_target})
      .add({ae, a->cross_target})
      .add({ae, p.a.expanded.max_y})
      .add({*p.mid_x, p.a.expanded.max_y})
      .add({*p.mid_x, p.b.expanded.min_y}, 'x')
      .add({be, p.b.expanded.min_y})
      .add({be, b->cross_target})
      .add({b->value, b->cross_target})
      .finish();
}

// In this frame A leaves by its right edge and B is entered from its top, so the last leg runs
// down.
std::optional<ElbowRoute> to_top(const Problem& original, const OrthoMap& map) {
  const Problem p = map_problem(original, map);
  const Edge* a = edge(p.a, right);
  const Edge* b = edge(p.b, top);
  if (a == nullptr || b == nullptr) return std::nullopt;
  const bool a_inside_b = p.a.spec.is_point && p.b.expanded.contains(p.a.spec.target);
  // The one-corner route: when A's exit row is above B's top line (expanded if any) and B's entry
  // column is right of A's right line, go right then down; a point end inside B's expanded box
  // also takes it.
  if ((a->cross_target < b->exp_or_value() && b->cross_target > a->exp_or_value()) || a_inside_b) {
    return RouteBuilder("to top 1", map)
        .add({a->value, a->cross_target})
        .add({b->cross_target, a->cross_target})
        .add({b->cross_target, b->value})
        .finish();
  }
  // A positive horizontal gap: right to mid_x, up or down to B's expanded top line, across to B's
  // entry column and down into B.
  if (p.gap_x > 0 && p.mid_x && b->expanded) {
    return RouteBuilder("to top 2", map)
        .add({a->value, a->cross_target})
        .add({*p.mid_x, a->cross_target})
        .add({*p.mid_x, *b->expanded}, 'x')
        .add({b->cross_target, *b->expanded})
        .add({b->cross_target, b->value})
        .finish();
  }
  // A positive vertical gap with B's entry left of A's expanded right line: out of A, down to
  // mid_y, back across to B's column and down.
  if (p.gap_y > 0 && a->expanded && b->cross_target < *a->expanded && p.mid_y) {
    return RouteBuilder("to top 3", map)
        .add({a->value, a->cross_target})
        .add({*a->expanded, a->cross_target})
        .add({*a->expanded, *p.mid_y})
        .add({b->cross_target, *p.mid_y}, 'y')
        .add({b->cross_target, b->value})
        .finish();
  }
  // Otherwise three detours are priced: r round the common box's right and top sides, i through
  // mid_y and round B's expanded left side, q down to A's expanded bottom side and across at
  // mid_x. i and q are infinite when a line they use is missing, and ties settle as in to_left.
  const Box& c = p.common_expanded;
  const Box& ax = p.a.expanded;
  const Box& bx = p.b.expanded;
  const bool ends_expand = a->expanded && b->expanded;
  const double r = std::abs(a->value - c.max_x) + std::abs(a->cross_target - c.min_y) +
                   std::abs(b->cross_target - c.max_x) + std::abs(b->value - c.min_y);
  const double i = ends_expand && p.mid_y ? std::abs(a->value - *a->expanded) + std::abs(bx.min_x - *a->expanded) +
                                                std::abs(bx.min_x - b->cross_target) +
                                                std::abs(a->cross_target - bx.min_y) +
                                                std::abs(b->value - *b->expanded)
                                          : kInfinity;
  const double q = ends_expand && p.mid_x ? std::abs(a->value - c.max_x) + std::abs(a->cross_target - ax.max_y) +
                                                std::abs(*a->expanded - b->cross_target) +
                                                std::abs(ax.max_y - *b->expanded) +
                                                std::abs(*b->expanded - b->value)
                                          : kInfinity;
  if (r < i && r < q) {
    return RouteBuilder("to top 4", map)
        .add({a->value, a->cross_target})
        .add({c.max_x, a->cross_target})
        .add({c.max_x, c.min_y})
        .add({b->cross_target, c.min_y})
        .add({b->cross_target, b->value})
        .finish();
  }
  if (ends_expand && p.mid_y && i < q) {
    return RouteBuilder("to top 5", map)
        .add({a->value, a->cross_target})
        .add({*a->expanded, a->cross_target})
        .add({*a->expanded, *p.mid_y})
        .add({bx.min_x, *p.mid_y}, 'y')
        .add({bx.min_x, *b->expanded})
        .add({b->cross_target, *b->expanded})
        .add({b->cross_target, b->value})
        .finish();
  }
  if (ends_expand && p.mid_x) {
    return RouteBuilder("to top 6", map)
        .add({a->value, a->cross_target})
        .add({*a->expanded, a->cross_target})
        .add({*a->expanded, ax.max_y})
        .add({*p.mid_x, ax.max_y})
        .add({*p.mid_x, *b->expanded}, 'x')
        .add({b->cross_target, *b->expanded})
        .add({b->cross_target, b->value})
        .finish();
  }
  return std::nullopt;
}

// In this frame both ends face right: A leaves by its right edge and B is entered from its right,
// so the route must come back into B from beyond it.
std::optional<ElbowRoute> to_right(const Problem& original, const OrthoMap& map) {
  const Problem p = map_problem(original, map);
  const Edge* a = edge(p.a, right);
  const Edge* b = edge(p.b, right);
  if (a == nullptr || b == nullptr) return std::nullopt;
  const Box& ax = p.a.expanded;
  const Box& bx = p.b.expanded;
  const Box& c = p.common_expanded;
  // The C shape out to the common expanded box's right side and back into B, used unless A's exit
  // row runs into B (positive gap and A's row within B's expanded rows) or B's entry row runs back
  // through A.
  if ((p.gap_x <= 0 || a->cross_target > bx.max_y || a->cross_target < bx.min_y) &&
      (b->value > p.a.original.min_x || b->cross_target > ax.max_y || b->cross_target < ax.min_y)) {
    return RouteBuilder("to right 1", map)
        .add({a->value, a->cross_target})
        .add({c.max_x, a->cross_target})
        .add({c.max_x, b->cross_target})
        .add({b->value, b->cross_target})
        .finish();
  }
  if (!p.mid_x) return std::nullopt;
  // Picks whether to pass a box along its bottom (max_y) or top by which side the two cross
  // targets are nearer to in total; a tie goes to the top. The side's name becomes part of the
  // route name.
  auto via = [&](const Box& box) {
    const bool below = std::abs(b->cross_target - box.max_y) + std::abs(a->cross_target - box.max_y) <
                       std::abs(b->cross_target - box.min_y) + std::abs(a->cross_target - box.min_y);
    return std::pair<std::string, double>{below ? "bottom" : "top", below ? box.max_y : box.min_y};
  };
  // With gap_x ≥ 0 the detour goes to mid_x, round B on the chosen side, along B's expanded right
  // line and back in; with gap_x ≤ 0 it goes round A first, so at exactly 0 this one is tried
  // first.
  if (b->expanded && p.gap_x >= 0) {
    const auto [side, y] = via(bx);
    return RouteBuilder("to right 2 via " + side, map)
        .add({a->value, a->cross_target})
        .add({*p.mid_x, a->cross_target})
        .add({*p.mid_x, y}, 'x')
        .add({*b->expanded, y})
        .add({*b->expanded, b->cross_target})
        .add({b->value, b->cross_target})
        .finish();
  }
  if (a->expanded && p.gap_x <= 0) {
    const auto [side, y] = via(ax);
    return RouteBuilder("to right 3 via " + side, map)
        .add({a->value, a->cross_target})
        .add({*a->expanded, a->cross_target})
        .add({*a->expanded, y})
        .add({*p.mid_x, y})
        .add({*p.mid_x, b->cross_target}, 'x')
        .add({b->value, b->cross_target})
        .finish();
  }
  return std::nullopt;
}

enum class Family { to_top, to_right, to_bottom, to_left };

}  // namespace

// a_side and b_side index the tables, so each must be 0 to 3. kMaps[a_side] turns A's side to the
// right and the row holds the family for where B's side lands: for A top and B right, the
// three-quarter turn takes (1,0) to (0,1), the bottom, so to_bottom.
std::optional<ElbowRoute> route_for(const Problem& problem, int a_side, int b_side) {
  // Rows: A's side; columns: B's side (top, right, bottom, left).
  static constexpr OrthoMap kMaps[4] = {kThreeQuarterTurn, kIdentity, kQuarterTurn, kHalfTurn};
  static constexpr Family kFamilies[4][4] = {
      {Family::to_right, Family::to_bottom, Family::to_left, Family::to_top},  // A top
      {Family::to_top, Family::to_right, Family::to_bottom, Family::to_left},  // A right
      {Family::to_left, Family::to_top, Family::to_right, Family::to_bottom},  // A bottom
      {Family::to_bottom, Family::to_left, Family::to_top, Family::to_right},  // A left
  };
  const OrthoMap& map = kMaps[a_side];
  switch (kFamilies[a_side][b_side]) {
    case Family::to_top: return to_top(problem, map);
    case Family::to_right: return to_right(problem, map);
    // A bottom entry is the top case mirrored: a vertical flip after the map swaps top and bottom
    // but leaves A leaving right.
    case Family::to_bottom: return to_top(problem, kVerticalFlip.after(map));
    case Family::to_left: return to_left(problem, map);
  }
  return std::nullopt;
}

// number is the 1-based position and is added only to the new route's distance, so at equal point
// counts a later route must beat the best by more than its position: against 100 in first place, a
// second route of 99 gives 101 and loses, while 97 gives 99 and wins. Candidates without a route
// are skipped, and nullopt results when none has one.
std::optional<ElbowRoute> best_route(const Problem& problem, const std::vector<std::pair<int, int>>& candidates) {
  std::optional<ElbowRoute> best;
  int number = 0;
  for (const auto& [a_side, b_side] : candidates) {
    ++number;
    auto route = route_for(problem, a_side, b_side);
    if (!route) continue;
    if (!best || route->points.size() < best->points.size() ||
        (route->points.size() == best->points.size() && route->distance + number < best->distance)) {
      best = std::move(route);
    }
  }
  return best;
}

}  // namespace penvas::elbow
