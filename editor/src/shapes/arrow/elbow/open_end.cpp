/*
 * Gives an end on an open outline a side to leave from. The line's direction at the target comes
 * from two samples 0.01 either side of the nearest point's arc length. When the other target lies
 * within the bounds grown by expand_leg, the end becomes a point leaving along the normal axis;
 * otherwise a probe across the target decides which way is open.
 */
#include "shapes/arrow/elbow/open_end.hpp"

#include "shapes/arrow/outline_math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace penvas {

namespace {

// Gives the point at the given arc length, skipping zero-length legs; lengths past the end give
// the last point.
Vec2 at_distance(const std::vector<Vec2>& pts, double target) {
  double walked = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double leg = distance(pts[i - 1], pts[i]);
    if (leg > 0 && walked + leg >= target) return lerp(pts[i - 1], pts[i], std::max(0.0, target - walked) / leg);
    walked += leg;
  }
  return pts.back();
}

}  // namespace

void adjust_open_end(ElbowEnd& end, const ElbowEnd& other, const ElbowOptions& options) {
  if (end.is_point || end.closed || end.outline.size() < 2) return;
  const double s = distance_along_nearest(end.outline, end.target);
  const Vec2 direction = at_distance(end.outline, s + 0.01) - at_distance(end.outline, std::max(0.0, s - 0.01));
  // The normal axis: the one nearer the perpendicular of the line there.
  const bool x_axis = std::abs(direction.y) >= std::abs(direction.x);
  const Rect2d& b = end.bounds;
  const double grow = options.expand_leg;
  const bool other_near = other.target.x >= b.x - grow && other.target.x <= b.max_x() + grow &&
                          other.target.y >= b.y - grow && other.target.y <= b.max_y() + grow;
  if (other_near) {
    end.side = x_axis ? ElbowSide::x_axis : ElbowSide::y_axis;
    end.is_point = true;
    end.bounds = {end.target.x, end.target.y, 0, 0};
    return;
  }
  // Across the line through the target: which way is open?
  const double reach = 2 * (x_axis ? b.w : b.h);
  const Vec2 axis = x_axis ? Vec2{1, 0} : Vec2{0, 1};
  const auto crossings =
      segment_outline_crossings(end.target - axis * reach, end.target + axis * reach, end.outline, false);
  std::optional<double> low;
  std::optional<double> high;
  for (const Vec2 c : crossings) {
    // Crossings within 1 unit of the target are where the probe meets the line at the target, so
    // they are ignored.
    if (distance(c, end.target) <= 1) continue;
    const double offset = dot(c - end.target, axis);
    if (offset < 0 && (!low || offset < *low)) low = offset;
    if (offset > 0 && (!high || offset > *high)) high = offset;
  }
  const ElbowSide low_edge = x_axis ? ElbowSide::left : ElbowSide::top;
  const ElbowSide high_edge = x_axis ? ElbowSide::right : ElbowSide::bottom;
  // The outline reaching farther one way sends the end out the other way. Example: low -40 and
  // high 15 give the high edge. Crossings on one side only pick the opposite edge, and none leaves
  // the whole axis open.
  if (low && high) {
    end.side = -*low > *high ? high_edge : low_edge;
  } else if (low) {
    end.side = high_edge;
  } else if (high) {
    end.side = low_edge;
  } else {
    end.side = x_axis ? ElbowSide::x_axis : ElbowSide::y_axis;
  }
}

}  // namespace penvas
