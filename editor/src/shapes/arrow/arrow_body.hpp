#pragma once

// How an arrow's body is laid out between its ends: a straight line, a
// circular arc through the bend handle, or an elbow route. Bound ends stop
// at their targets' outlines with a gap for the arrowhead.

#include "shapes/arrow/arrow_ends.hpp"
#include "shapes/arrow/elbow/elbow_route.hpp"

#include <optional>
#include <vector>

namespace penvas {

struct ArrowArc {
  Vec2 centre;
  double radius = 0;
  bool large_arc = false;
  // SVG's sweep flag: whether the arc turns clockwise from start to end.
  bool sweep = false;
  double length = 0;
};

struct ArrowBody {
  enum class Kind { straight, arc, elbow };
  Kind kind = Kind::straight;
  bool valid = false;
  Vec2 start;
  Vec2 end;
  Vec2 middle;
  // The terminals before any gap (the handles).
  Vec2 start_handle;
  Vec2 end_handle;
  // The arc kind's body circle and the handle arc's circle.
  ArrowArc arc;
  ArrowArc handle_arc;
  // The elbow route's points (start to end) when kind is elbow.
  std::optional<ElbowRoute> route;
  [[nodiscard]] double length() const;
  // The drawn points along the body (an arc sampled), start to end.
  [[nodiscard]] std::vector<Vec2> polyline(int arc_steps = 24) const;
};

// The arrow's base stroke width (before `scale`) for its size.
[[nodiscard]] double arrow_stroke_width(const ArrowProps& props);
[[nodiscard]] ArrowBody layout_arrow_body(const ArrowProps& props, const ArrowEnds& ends);
// The elbow route alone, for the midpoint handle.
[[nodiscard]] std::optional<ElbowRoute> arrow_elbow_route(const ArrowProps& props, const ArrowEnds& ends,
                                                          std::optional<double> midpoint = std::nullopt);

}  // namespace penvas
