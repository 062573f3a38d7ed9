/*
 * Geometry for recording freehand strokes: size styles map to base widths, a stroke's segments are
 * decoded to measure its length and test whether its ends meet, and straight segments get angle
 * snapping, projection onto a segment, and a pressure-shaped run of points for resuming free
 * drawing. The functions are pure and share only the constants declared with them.
 */
#include "tools/draw_tool/stroke_rules.hpp"

#include <algorithm>
#include <cmath>

#include "geometry/easing.hpp"
#include "shapes/draw/encoding.hpp"

namespace penvas::draw_rules {

// Rounds to two decimals, e.g. 1.234 becomes 1.23.
double round2(double value) { return std::round(value * 100) / 100; }

double base_stroke_width(std::string_view size) {
  // Any size other than "s", "l" or "xl" (including "m") keeps 1.75, giving 3.5.
  double multiplier = 1.75;
  if (size == "s") multiplier = 1;
  else if (size == "l") multiplier = 2.5;
  else if (size == "xl") multiplier = 5;
  return 2 * multiplier;
}

double line_length_measure(const std::vector<DrawSegment>& segments) {
  // Straight segments are flagged so that decoding yields their points as drawn.
  std::vector<EncodedSegment> encoded;
  encoded.reserve(segments.size());
  for (const auto& segment : segments) encoded.push_back({segment.type == "straight", segment.path});
  const std::vector<InkPoint> points = decode_segment_points(encoded);
  double sum = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double dx = points[i].x - points[i - 1].x;
    const double dy = points[i].y - points[i - 1].y;
    sum += dx * dx + dy * dy;
  }
  return std::sqrt(sum);
}

bool is_closed(const DrawProps& props, const ClosingContext& context) {
  if (props.segments.empty()) return false;
  const auto first = decode_first_point(props.segments.front().path);
  const auto last = decode_last_point(props.segments.back().path);
  if (!first || !last) return false;
  const double w = base_stroke_width(props.size);
  const double k = props.scale;
  // A stroke must be longer than four base widths at its scale: size "m" at scale 1 needs more
  // than 14. The negated comparison also rejects a NaN length.
  if (!(context.line_length > 4 * w * k)) return false;
  const double distance = std::hypot(first->x - last->x, first->y - last->y);
  double limit = 0;
  if (context.dynamic_size_mode) {
    limit = (w + 2) * k;
  } else {
    const double zoom_term = context.zoom_on_enter / 0.18;
    limit = 6 + 2 * std::sqrt(0.8 * w) + 100 / (1 + zoom_term * zoom_term * zoom_term);
  }
  return distance < limit;
}

InkPoint snap_angle(const InkPoint& from, const InkPoint& to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  // A zero-length step has no angle, so `to` is returned unchanged.
  if (length == 0) return to;
  // A step of (10, 1) is at about 5.7 degrees, which rounds to 0, giving (from.x + 10.05, from.y).
  // The length is kept and `to`'s pressure is carried over.
  const double angle = std::round(std::atan2(dy, dx) / kAngleSnapStep) * kAngleSnapStep;
  return {from.x + std::cos(angle) * length, from.y + std::sin(angle) * length, to.z};
}

InkPoint nearest_on_segment(const InkPoint& a, const InkPoint& b, const InkPoint& p) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length_squared = dx * dx + dy * dy;
  if (length_squared == 0) return {a.x, a.y, p.z};
  // t is the projection of p onto a-b, clamped so the result never leaves the segment's ends.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0, 1.0);
  return {a.x + dx * t, a.y + dy * t, p.z};
}

std::vector<InkPoint> resume_free_points(const InkPoint& from, const InkPoint& to) {
  constexpr int kPoints = 6;
  std::vector<InkPoint> out;
  out.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const double s = easing::ease_in_quad(static_cast<double>(i) / (kPoints - 1));
    // The eased value is 0 at both ends, so pressure there is 0.5 + 0.5 × 0.65 = 0.825, falling
    // towards 0.5 in the middle.
    const double pressure = std::min(1.0, 0.5 + std::abs(0.5 - easing::ease_in_out_quad(s)) * 0.65);
    out.push_back({round2(from.x + (to.x - from.x) * s), round2(from.y + (to.y - from.y) * s), round2(pressure)});
  }
  return out;
}

}  // namespace penvas::draw_rules
