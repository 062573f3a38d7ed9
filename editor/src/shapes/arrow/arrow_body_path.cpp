/*
 * Turns a laid-out ArrowBody into a PathBuilder outline. An elbow route becomes a polyline with
 * its skip points removed; any other body is a move to its start followed by one arc or line to
 * its end. The dash prop is mapped to a DashStyle separately.
 */
#include "shapes/arrow/arrow_body_path.hpp"

#include <algorithm>
#include <vector>

namespace penvas {

PathBuilder arrow_body_path(const ArrowBody& body) {
  PathBuilder path;
  // An open body: the stroke is the geometry, there is nothing to fill.
  const SubPathGeometry open{.included = true, .filled = false, .internal = false};
  if (body.kind == ArrowBody::Kind::elbow && body.route) {
    std::vector<Vec2> points;
    points.reserve(body.route->points.size());
    const auto& skip = body.route->skip;
    for (const Vec2 p : body.route->points) {
      // Points listed in the route's skip list are dropped by exact equality. If fewer than two
      // points remain, the path stays empty.
      if (std::find(skip.begin(), skip.end(), p) == skip.end()) points.push_back(p);
    }
    if (points.size() >= 2) path.line_through_points(points, {}, open);
    return path;
  }
  path.move_to(body.start, {}, open);
  if (body.kind == ArrowBody::Kind::arc) {
    path.circular_arc_to(body.arc.radius, body.arc.large_arc, body.arc.sweep, body.end);
  } else {
    path.line_to(body.end);
  }
  return path;
}

DashStyle arrow_dash_style(std::string_view dash) {
  if (dash == "solid") return DashStyle::solid;
  if (dash == "dashed") return DashStyle::dashed;
  if (dash == "dotted") return DashStyle::dotted;
  // Any other value, including "draw", gives the hand-drawn style.
  return DashStyle::draw;
}

}  // namespace penvas
