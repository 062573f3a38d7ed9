/*
 * Lays out an arrow's body from its resolved ends. layout_arrow_body routes elbow arrows through
 * route_elbow, falling back to a straight body when the route fails or has under two points. A
 * bend under 8 * scale gives a straight body, anything larger an arc through the bend point.
 * Straight and arc bodies cut each bound end at its target's outline, then pull it back by
 * head_gap for an arrowhead. When that leaves the body too short, the gaps are turned outward
 * instead. elbow_end describes each end to the router, with leg lengths chosen by size.
 */
#include "shapes/arrow/arrow_body.hpp"

#include "shapes/arrow/outline_math.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace penvas {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

bool has_head(const std::string& head) { return head != "none"; }

// How far a bound end with a head stands off its target.
double head_gap(const ArrowProps& props, const ArrowEnd& end) {
  // Example: stroke width 4, target stroke 2, scale 1 gives 10 + 2 + 1 = 13.
  return (10 + arrow_stroke_width(props) / 2 + end.target_stroke_width / 2) * props.scale;
}

struct EndCut {
  Vec2 point;
  bool intersected = false;
};

// Where the straight body from `from` reaches the end's target outline.
EndCut cut_straight_end(Vec2 from, const ArrowEnd& end) {
  EndCut cut{end.point, false};
  // Free ends, exact ends and targets without an outline keep their point unchanged.
  if (!end.bound() || end.exact() || end.outline.empty()) return cut;
  const auto crossings = segment_outline_crossings(from, end.point, end.outline, end.closed);
  if (!crossings.empty()) {
    // Of all the crossings, the one nearest `from` is taken, which is the first hit coming from
    // the other end.
    cut.point = *std::min_element(crossings.begin(), crossings.end(),
                                  [&](Vec2 a, Vec2 b) { return distance_squared(a, from) < distance_squared(b, from); });
    cut.intersected = true;
    return cut;
  }
  // With no crossing, a closed outline still captures the point, but only when it lies within 1
  // unit of the outline.
  if (end.closed) {
    if (const auto near = nearest_outline_point(end.point, end.outline, true); near && distance(*near, end.point) <= 1) {
      cut.point = *near;
    }
  }
  return cut;
}

// An end on a shape that a frame clips stays where the shape still shows:
// pulled back along the body to the frame's edge.
Vec2 pull_into_clip(Vec2 p, Vec2 towards, const ArrowEnd& end) {
  // A clip of fewer than 3 points is no area, so the point stays where it is.
  if (end.clip.size() < 3 || outline_contains(end.clip, p)) return p;
  const auto crossings = segment_outline_crossings(p, towards, end.clip, true);
  if (crossings.empty()) return p;
  return *std::min_element(crossings.begin(), crossings.end(),
                           [&](Vec2 x, Vec2 y) { return distance_squared(x, p) < distance_squared(y, p); });
}

// True when both ends are bound and share a target, or when one end's point lies inside the
// other's closed outline. Head gaps are dropped in that case.
bool nested(const ArrowEnds& ends) {
  if (!ends.start.bound() || !ends.end.bound()) return false;
  if (ends.start.target_id == ends.end.target_id) return true;
  return (ends.start.closed && outline_contains(ends.start.outline, ends.end.point)) ||
         (ends.end.closed && outline_contains(ends.end.outline, ends.start.point));
}

ArrowBody straight_body(const ArrowProps& props, const ArrowEnds& ends) {
  ArrowBody body;
  body.kind = ArrowBody::Kind::straight;
  const Vec2 a0 = ends.start.point;
  const Vec2 b0 = ends.end.point;
  body.start_handle = a0;
  body.end_handle = b0;
  body.start = a0;
  body.end = b0;
  body.middle = lerp(a0, b0, 0.5);
  // Coincident handles return early with valid left false.
  if (distance(a0, b0) < 1e-9) return body;
  const double scale = props.scale;
  const Vec2 u = unit(b0 - a0);
  const EndCut start_cut = cut_straight_end(b0, ends.start);
  const EndCut end_cut = cut_straight_end(a0, ends.end);
  Vec2 a = pull_into_clip(start_cut.point, b0, ends.start);
  Vec2 b = pull_into_clip(end_cut.point, a0, ends.end);
  const bool both_bound = ends.start.bound() && ends.end.bound();
  const bool same_target = both_bound && ends.start.target_id == ends.end.target_id;
  const bool inside = nested(ends);
  if (both_bound && !inside && !ends.start.exact() && !ends.end.exact()) {
    if (end_cut.intersected && !start_cut.intersected && ends.start.closed) a = b + u * (10 * scale);
    if (!end_cut.intersected && ends.end.closed) b = a - u * (10 * scale);
  }
  double start_offset = 0;
  double end_offset = 0;
  // min_length starts at 10 * scale and grows by each gap's excess over 10 * scale. Example: two
  // gaps of 13 at scale 1 give 10 + 3 + 3 = 16.
  double min_length = 10 * scale;
  if (!same_target) {
    if (ends.start.bound() && !ends.start.exact() && has_head(props.arrowheadStart) && !inside) {
      start_offset = head_gap(props, ends.start);
      min_length += start_offset - 10 * scale;
    }
    if (ends.end.bound() && !ends.end.exact() && has_head(props.arrowheadEnd) && !inside) {
      end_offset = head_gap(props, ends.end);
      min_length += end_offset - 10 * scale;
    }
  }
  const Vec2 dir = unit(b - a);
  Vec2 pulled_a = a + dir * start_offset;
  Vec2 pulled_b = b - dir * end_offset;
  if ((start_offset != 0 || end_offset != 0) && distance(pulled_a, pulled_b) < min_length) {
    // Pulled ends closer than min_length push outward instead: by 1.5 gaps each when both ends
    // have one, by 1 gap when only one does. Example: two 13 gaps move each end 19.5 outward.
    const double k = start_offset != 0 && end_offset != 0 ? -1.5 : -1;
    pulled_a = a + dir * (start_offset * k);
    pulled_b = b - dir * (end_offset * k);
  }
  a = pulled_a;
  b = pulled_b;
  // If the body now points against the handles' direction and both ends are bound, the end is set
  // 10 * scale past the start and the middle comes from the handles.
  if (dot(b - a, u) < 0 && both_bound) {
    b = a + u * (10 * scale);
    body.middle = lerp(a0, b0, 0.5);
  } else {
    body.middle = lerp(a, b, 0.5);
  }
  body.start = a;
  body.end = b;
  body.valid = distance(a, b) > 1e-9;
  return body;
}

double angle_of(Vec2 centre, Vec2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

// Maps any angle into [0, tau).
double positive_angle(double a) {
  a = std::fmod(a, kTau);
  return a < 0 ? a + kTau : a;
}

// The arc from `a` through `m` to `b`, nullopt when it cannot be computed.
struct ArcFrame {
  Circle circle;
  double start_angle = 0;
  // Signed sweep from a to b (positive: clockwise on screen).
  double sweep = 0;
  [[nodiscard]] Vec2 at(double t) const {
    const double angle = start_angle + sweep * t;
    return circle.centre + Vec2{std::cos(angle), std::sin(angle)} * circle.radius;
  }
  // The fraction of the sweep where p sits, measured in the arc's direction.
  [[nodiscard]] double fraction_of(Vec2 p) const {
    const double d = angle_of(circle.centre, p) - start_angle;
    // The angle is measured in the sweep's direction, so a point just behind the start wraps to
    // nearly a full turn. Example: sweep pi/2 and a point 0.1 rad behind gives (tau - 0.1) /
    // (pi/2), about 3.9, which callers drop as outside 0..1.
    const double along = sweep > 0 ? positive_angle(d) : positive_angle(-d);
    return along / std::abs(sweep);
  }
  [[nodiscard]] double length() const { return std::abs(sweep) * circle.radius; }
};

std::optional<ArcFrame> arc_frame(Vec2 a, Vec2 m, Vec2 b) {
  const auto circle = circle_through(a, m, b);
  // A radius above 1e7 means the three points are nearly collinear, so no arc is made.
  if (!circle || circle->radius > 1e7) return std::nullopt;
  ArcFrame frame;
  frame.circle = *circle;
  frame.start_angle = angle_of(circle->centre, a);
  // The sign of the cross product picks the direction; positive is clockwise with y pointing down.
  const bool clockwise = (m.x - a.x) * (b.y - a.y) - (m.y - a.y) * (b.x - a.x) > 0;
  const double span = positive_angle((clockwise ? 1 : -1) * (angle_of(circle->centre, b) - frame.start_angle));
  frame.sweep = clockwise ? span : -span;
  if (frame.length() < 1e-9 || !std::isfinite(frame.length())) return std::nullopt;
  return frame;
}

ArrowArc arc_of(const ArcFrame& frame) {
  ArrowArc arc;
  arc.centre = frame.circle.centre;
  arc.radius = frame.circle.radius;
  // The SVG large-arc flag is set when the sweep exceeds half a turn.
  arc.large_arc = std::abs(frame.sweep) > std::numbers::pi;
  arc.sweep = frame.sweep > 0;
  arc.length = frame.length();
  return arc;
}

// The fraction along the handle arc where a bound end meets its target.
std::optional<double> cut_arc_end(const ArcFrame& frame, const ArrowEnd& end, bool is_start) {
  if (!end.bound() || end.exact() || end.outline.empty()) return std::nullopt;
  const auto crossings = circle_outline_crossings(frame.circle.centre, frame.circle.radius, end.outline, end.closed);
  std::optional<double> best;
  // On a closed outline the crossing nearest the arc's first quarter (start) or third quarter
  // (end) wins. On an open outline the earliest crossing wins.
  const double aim = is_start ? 0.25 : 0.75;
  for (const Vec2 p : crossings) {
    const double t = frame.fraction_of(p);
    if (t < 0 || t > 1) continue;
    if (!best) {
      best = t;
    } else if (end.closed ? std::abs(t - aim) < std::abs(*best - aim) : t < *best) {
      best = t;
    }
  }
  return best;
}

ArrowBody arc_body(const ArrowProps& props, const ArrowEnds& ends) {
  const Vec2 a = ends.start.point;
  const Vec2 b = ends.end.point;
  // The bend point sits at the chord's midpoint, moved perpendicular to the chord by -bend.
  const Vec2 m = lerp(a, b, 0.5) + perpendicular(unit(b - a)) * -props.bend;
  const auto frame = distance(a, b) < 1e-9 ? std::nullopt : arc_frame(a, m, b);
  if (!frame) return straight_body(props, ends);
  ArrowBody body;
  body.kind = ArrowBody::Kind::arc;
  body.start_handle = a;
  body.end_handle = b;
  body.handle_arc = arc_of(*frame);
  const double length = frame->length();
  const double scale = props.scale;
  const auto start_cut = cut_arc_end(*frame, ends.start, true);
  const auto end_cut = cut_arc_end(*frame, ends.end, false);
  // Like the straight cut: an end within 1 unit of its closed outline takes that outline point's
  // fraction; otherwise it keeps t.
  auto fallback = [&](const ArrowEnd& end, double t) {
    if (!end.bound() || end.exact() || !end.closed) return t;
    const auto near = nearest_outline_point(end.point, end.outline, true);
    return near && distance(*near, end.point) <= 1 ? frame->fraction_of(*near) : t;
  };
  double ta = start_cut ? *start_cut : fallback(ends.start, 0);
  double tb = end_cut ? *end_cut : fallback(ends.end, 1);
  const bool both_bound = ends.start.bound() && ends.end.bound();
  const bool same_target = both_bound && ends.start.target_id == ends.end.target_id;
  double ga = 0;
  double gb = 0;
  if (!same_target) {
    // Gaps become fractions of the arc length. Example: a gap of 13 on an arc 260 long gives 0.05.
    if (ends.start.bound() && !ends.start.exact() && has_head(props.arrowheadStart)) ga = head_gap(props, ends.start) / length;
    if (ends.end.bound() && !ends.end.exact() && has_head(props.arrowheadEnd)) gb = head_gap(props, ends.end) / length;
  }
  const double min_t = (10 * scale) / length;
  if ((ga != 0 || gb != 0) && (tb - gb) - (ta + ga) < min_t) {
    // Too short a body turns the gaps outward (x2, or x1.5 when both ends have one). The max keeps
    // ta from dropping below 0 and tb from rising above 1.
    const double k = ga != 0 && gb != 0 ? -1.5 : -2;
    ga = std::max(ga * k, -ta);
    gb = std::max(gb * k, -(1 - tb));
  }
  ta += ga;
  tb -= gb;
  if (both_bound) {
    // On one shared target, a short arc keeps the whole handle arc.
    if (same_target && length < 30) {
      ta = 0;
      tb = 1;
    } else if (!same_target) {
      // An end with no outline crossing sits at its handle plus its gap, and a reversed pair is
      // spread by at most 0.9 of the arc.
      if (!start_cut) ta = 0 + ga;
      if (!end_cut) tb = 1 - gb;
      if (tb <= ta) tb = ta + std::min(0.9, 10 * scale / length);
    }
  }
  body.start = frame->at(ta);
  body.end = frame->at(tb);
  body.middle = frame->at((ta + tb) / 2);
  // Coincident cut points are spread apart diagonally around the middle so an arc can still be
  // fitted.
  if (distance(body.start, body.end) < 1e-9) {
    body.start = body.middle - Vec2{1, 1};
    body.end = body.middle + Vec2{1, 1};
  }
  // The drawn arc is refitted through the cut points so its flags and length match the shortened
  // body. If that fails, the body is drawn straight.
  const auto final_frame = arc_frame(body.start, body.middle, body.end);
  if (!final_frame) {
    body.kind = ArrowBody::Kind::straight;
    body.valid = distance(body.start, body.end) > 1e-9;
    return body;
  }
  body.arc = arc_of(*final_frame);
  body.valid = true;
  return body;
}

ElbowEnd elbow_end(const ArrowProps& props, const ArrowEnd& end, bool has_arrowhead) {
  ElbowEnd out;
  // The minimum end segment is three half stroke widths, for example 6 at stroke 4 and scale 1.
  const double half_width = arrow_stroke_width(props) / 2 * props.scale;
  out.min_end_segment = 3 * half_width;
  out.target = end.point;
  if (!end.bound()) {
    // A free end is given zero-size bounds at its own point.
    out.bounds = {end.point.x, end.point.y, 0, 0};
    return out;
  }
  out.is_point = false;
  out.bounds = end.bounds;
  out.outline = end.outline;
  out.closed = end.closed;
  out.is_exact = end.exact();
  out.snap = end.binding->props.snap;
  out.target_id = end.target_id;
  // Only precise ends choose a side. The anchor's offset from the centre is rotated by the
  // target's rotation relative to the arrow.
  if (end.binding->props.isPrecise) {
    // The anchor's side as the arrow sees it: a turned shape's top may face right.
    const Vec2 off = end.anchor - Vec2{0.5, 0.5};
    const double c = std::cos(end.rotation);
    const double s = std::sin(end.rotation);
    out.side = side_of_anchor(Vec2{0.5 + off.x * c - off.y * s, 0.5 + off.x * s + off.y * c});
  }
  // Same sum as head_gap: half the arrow stroke, half the target stroke, and 10 * scale.
  if (has_arrowhead) out.arrowhead_offset = half_width + end.target_stroke_width / 2 + 10 * props.scale;
  return out;
}

}  // namespace

double arrow_stroke_width(const ArrowProps& props) {
  // A size that does not parse falls back to medium.
  return stroke_width(default_theme(), style::parse<style::Size>(props.size).value_or(style::Size::m));
}

double ArrowBody::length() const {
  const auto points = polyline();
  double total = 0;
  // An arc's length comes from its sampled polyline, so it is approximate.
  for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
  return total;
}

std::vector<Vec2> ArrowBody::polyline(int arc_steps) const {
  // An arc yields arc_steps + 1 samples; an arc that cannot be fitted yields just its chord.
  if (kind == Kind::elbow && route) return route->points;
  if (kind != Kind::arc) return {start, end};
  const auto frame = arc_frame(start, middle, end);
  if (!frame) return {start, end};
  std::vector<Vec2> out;
  for (int i = 0; i <= arc_steps; ++i) out.push_back(frame->at(static_cast<double>(i) / arc_steps));
  return out;
}

std::optional<ElbowRoute> arrow_elbow_route(const ArrowProps& props, const ArrowEnds& ends,
                                            std::optional<double> midpoint) {
  static constexpr struct {
    const char* size;
    double expand;
    double min_leg;
  } kLegs[] = {{"s", 28, 6}, {"m", 36, 10.5}, {"l", 44, 15}, {"xl", 66, 30}};
  ElbowOptions options;
  for (const auto& row : kLegs) {
    if (props.size == row.size) {
      options.expand_leg = row.expand * props.scale;
      options.min_leg = row.min_leg * props.scale;
    }
  }
  // An explicit midpoint (from a handle drag) overrides the stored elbowMidPoint.
  options.midpoint = midpoint.value_or(props.elbowMidPoint);
  return route_elbow(elbow_end(props, ends.start, has_head(props.arrowheadStart)),
                     elbow_end(props, ends.end, has_head(props.arrowheadEnd)), options);
}

ArrowBody layout_arrow_body(const ArrowProps& props, const ArrowEnds& ends) {
  if (props.kind == "elbow") {
    if (auto route = arrow_elbow_route(props, ends); route && route->points.size() >= 2) {
      ArrowBody body;
      body.kind = ArrowBody::Kind::elbow;
      body.start_handle = ends.start.point;
      body.end_handle = ends.end.point;
      body.start = route->points.front();
      body.end = route->points.back();
      body.middle = route->handle ? route->handle->point : lerp(body.start, body.end, 0.5);
      // An elbow body is valid if its ends differ, or if the route has any intermediate point.
      body.valid = distance(body.start, body.end) > 1e-9 || route->points.size() > 2;
      body.route = std::move(route);
      return body;
    }
    return straight_body(props, ends);
  }
  // Example: at scale 1, a bend of 7 draws straight and a bend of 8 draws an arc.
  if (std::abs(props.bend) < 8 * props.scale) return straight_body(props, ends);
  return arc_body(props, ends);
}

}  // namespace penvas
