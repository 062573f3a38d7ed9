/*
 * Builds the figure drawn at one end of an arrow body. A helper finds I, a point a short way back
 * from the end P along the elbow's end leg, the arc or the straight line. Each head kind is then
 * laid out from P, I, the unit normal to the body at P and the length |PI|.
 */
#include "shapes/arrow/arrowheads.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace penvas {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// The point back along the body that shapes the head at `p`.
std::optional<Vec2> inner_point(const ArrowBody& body, bool at_start, double sw) {
  const Vec2 p = at_start ? body.start : body.end;
  if (body.kind == ArrowBody::Kind::elbow && body.route && body.route->points.size() >= 2) {
    const auto& pts = body.route->points;
    const Vec2 prev = at_start ? pts[1] : pts[pts.size() - 2];
    const double leg = std::abs(prev.x - p.x) + std::abs(prev.y - p.y);
    const double r = std::clamp(leg / 2, sw, 3 * sw);
    return p + unit(prev - p) * r;
  }
  if (body.kind == ArrowBody::Kind::arc) {
    const double r = std::clamp(body.arc.length / 5, sw, 3 * sw);
    const double radius = body.arc.radius;
    if (radius <= 0 || r >= 2 * radius) return std::nullopt;
    const double turn = 2 * std::asin(r / (2 * radius));
    // Along the arc's own direction from the start, against it from the end.
    const double sign = (body.arc.sweep ? 1 : -1) * (at_start ? 1 : -1);
    return rotated_about(p, body.arc.centre, sign * turn);
  }
  const Vec2 other = at_start ? body.end : body.start;
  const double length = distance(p, other);
  if (length < 1e-9) return std::nullopt;
  return p + unit(other - p) * std::clamp(length / 5, sw, 3 * sw);
}

}  // namespace

// Kinds not named here count as closed, even ones arrowhead() draws no figure for.
bool is_closed_head(std::string_view kind) {
  return kind != "arrow" && kind != "bar" && kind != "pipe" && kind != "none";
}

std::optional<Arrowhead> arrowhead(std::string_view kind, const ArrowBody& body, bool at_start, double sw) {
  if (!body.valid || kind == "none" || kind == "pipe") return std::nullopt;
  const auto inner = inner_point(body, at_start, sw);
  if (!inner) return std::nullopt;
  const Vec2 p = at_start ? body.start : body.end;
  const Vec2 i = *inner;
  const Vec2 across = perpendicular(unit(i - p));
  const double reach = distance(i, p);
  Arrowhead head;
  head.closed = is_closed_head(kind);
  if (kind == "arrow") {
    head.points = {rotated_about(i, p, 30 * kDeg), p, rotated_about(i, p, -30 * kDeg)};
  } else if (kind == "triangle") {
    head.points = {rotated_about(i, p, 30 * kDeg), rotated_about(i, p, -30 * kDeg), p};
  } else if (kind == "inverted") {
    head.points = {p + across * (reach / 2), i, p - across * (reach / 2)};
  } else if (kind == "dot") {
    // Centre offset and radius are both 0.45·reach, so the circle passes through P.
    head.circle = HeadCircle{lerp(p, i, 0.45), 0.45 * reach};
  } else if (kind == "diamond") {
    const Vec2 n = lerp(p, i, 0.75);
    const Vec2 left = rotated_about(n, p, 45 * kDeg);
    const Vec2 right = rotated_about(n, p, -45 * kDeg);
    // far is left + right − P, which closes the rhombus P, left, far, right about 1.06·reach from
    // P.
    const Vec2 far = lerp(left, right, 0.5) * 2 - p;
    head.points = {far, right, p, left};
  } else if (kind == "square") {
    const Vec2 s = lerp(p, i, 0.85);
    const double half = distance(p, s) / 2;
    head.points = {p + across * half, s + across * half, s - across * half, p - across * half};
  } else if (kind == "bar") {
    head.points = {p + across * (reach / 2), p - across * (reach / 2)};
  } else {
    return std::nullopt;
  }
  return head;
}

}  // namespace penvas
