#pragma once

// Orthogonal routes for elbow arrows: from a description of each end (a
// bound shape's box and anchor, or a free point) to a polyline that leaves
// and enters along horizontal and vertical legs and keeps clear of the
// bound shapes.

#include "geometry/geometry2d.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

enum class ElbowSide { none, top, right, bottom, left, x_axis, y_axis };

struct ElbowEnd {
  bool is_point = true;
  // The bound shape's bounds (a zero-size box at a point).
  Rect2d bounds;
  // The bound shape's outline, for trimming the route at it; empty when unbound.
  std::vector<Vec2> outline;
  bool closed = false;
  Vec2 target;
  bool is_exact = false;
  ElbowSide side = ElbowSide::none;
  // The binding's snap ("none", "center", "edge", "edge-point").
  std::string snap = "none";
  // The bound shape's id, so that two ends on one shape are recognised.
  std::string target_id;
  double arrowhead_offset = 0;
  double min_end_segment = 0;
};

struct ElbowOptions {
  double expand_leg = 36;
  double min_leg = 10.5;
  double midpoint = 0.5;
};

struct ElbowHandle {
  char axis = 'x';
  Vec2 point;
  Vec2 segment_start;
  Vec2 segment_end;
};

// A range the middle leg may move in, from the start's side.
struct ElbowRange {
  double low = 0;
  double high = 0;
};

struct ElbowRoute {
  std::string name;
  std::vector<Vec2> points;
  double distance = 0;
  // Points not drawn (they only keep a short end leg straight).
  std::vector<Vec2> skip;
  std::optional<ElbowHandle> handle;
  std::optional<ElbowRange> mid_x;
  std::optional<ElbowRange> mid_y;
};

// The route, or nullopt when none fits (the arrow is then drawn straight).
[[nodiscard]] std::optional<ElbowRoute> route_elbow(ElbowEnd start, ElbowEnd end, const ElbowOptions& options);

// The side of a precise anchor (fractions of the bound shape's box).
[[nodiscard]] ElbowSide side_of_anchor(Vec2 anchor);

}  // namespace penvas
