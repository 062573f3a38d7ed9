/*
 * Blends two draw strokes for an animation frame. Both ends' segments are decoded into points,
 * with straight segments expanded into their drawn points. The points are paired by index, mixed
 * by t, and encoded again as a single free segment.
 */
#include "shapes/draw/interpolation.hpp"

#include "shapes/draw/encoding.hpp"

#include <algorithm>

namespace penvas {

namespace {

std::vector<InkPoint> points_of(const DrawProps& props) {
  std::vector<EncodedSegment> segments;
  for (const auto& s : props.segments) segments.push_back({s.type == "straight", s.path});
  return decode_segment_points(segments);
}

}  // namespace

DrawProps interpolated_draw_props(const DrawProps& from, const DrawProps& to, double t) {
  DrawProps out = t > 0.5 ? to : from;
  out.scale = from.scale + (to.scale - from.scale) * t;
  const auto a = points_of(from);
  const auto b = points_of(to);
  // The result has as many points as the longer stroke, and the shorter list repeats its last
  // point. With 3 points against 5, indices 3 and 4 reuse a[2].
  const std::size_t n = std::max(a.size(), b.size());
  std::vector<InkPoint> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // An empty `from` takes its point from `to`, so p and q are the same point and the blend is
    // `to` itself. When both are empty, n is 0 and the loop never runs.
    const InkPoint& p = a.empty() ? b[std::min(i, b.size() - 1)] : a[std::min(i, a.size() - 1)];
    const InkPoint& q = b.empty() ? p : b[std::min(i, b.size() - 1)];
    // Pressure starts at the stored default and is blended only when both paired points carry one.
    InkPoint point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, kDefaultStoredPressure};
    if (p.z && q.z) point.z = *p.z + (*q.z - *p.z) * t;
    points.push_back(point);
  }
  out.segments = {DrawSegment{"free", encode_points(points)}};
  return out;
}

}  // namespace penvas
