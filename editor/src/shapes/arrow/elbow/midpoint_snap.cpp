/*
 * Snaps a dragged middle-leg coordinate onto a parallel leg of another elbow arrow that shares a
 * bound shape. The arrows bound to either bound end's target are gathered once each, leaving out
 * this arrow. Each elbow's route is recomputed and moved through page space into this arrow's
 * space, and every segment parallel to the dragged leg competes by its distance from at.
 */
#include "shapes/arrow/elbow/midpoint_snap.hpp"

#include "shapes/arrow/arrow_body.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

constexpr double kStraight = 1e-6;

}  // namespace

double snap_elbow_midpoint(ArrowWorld& world, const ShapeRecord& arrow, const ArrowEnds& ends, bool vertical_leg,
                           double at, double reach) {
  std::vector<std::string> others;
  for (const ArrowEnd* end : {&ends.start, &ends.end}) {
    if (!end->bound()) continue;
    for (auto& id : world.arrows_bound_to(end->target_id)) {
      if (id != arrow.id && std::find(others.begin(), others.end(), id) == others.end()) others.push_back(std::move(id));
    }
  }
  double best = at;
  // Only lines strictly nearer than reach count, and the earliest of equally near lines is kept;
  // with none, at comes back unchanged.
  double best_d = reach;
  for (const auto& id : others) {
    const ShapeRecord* other = world.shape(id);
    if (other == nullptr || !std::holds_alternative<ArrowProps>(other->props)) continue;
    const ArrowProps& props = arrow_props(*other);
    if (props.kind != "elbow") continue;
    const auto route = arrow_elbow_route(props, resolve_arrow_ends(world, *other));
    if (!route) continue;
    std::vector<Vec2> points;
    points.reserve(route->points.size());
    for (const Vec2 p : route->points) points.push_back(world.from_page(arrow.id, world.to_page(other->id, p)));
    for (std::size_t i = 1; i < points.size(); ++i) {
      const Vec2 a = points[i - 1];
      const Vec2 b = points[i];
      // Zero-length segments count as neither vertical nor horizontal.
      const bool parallel = vertical_leg ? std::abs(a.x - b.x) < kStraight && std::abs(a.y - b.y) > kStraight
                                         : std::abs(a.y - b.y) < kStraight && std::abs(a.x - b.x) > kStraight;
      if (!parallel) continue;
      const double line = vertical_leg ? a.x : a.y;
      if (std::abs(line - at) < best_d) {
        best_d = std::abs(line - at);
        best = line;
      }
    }
  }
  return best;
}

}  // namespace penvas
