/*
 * Orders a line's points by index key and builds its path: a cubic spline through them when
 * `spline` is "cubic", otherwise straight segments. line_segment_middle reads the built path's
 * commands back, taking command i as vertex i. For straight pieces it returns the plain midpoint,
 * and for cubics it finds the midpoint of the arc's length by sampling.
 */
#include "shapes/line/line_path.hpp"

#include <algorithm>
#include <array>

namespace penvas {

namespace {

// Samples per cubic when looking for the middle of its arc.
constexpr std::size_t kArcSamples = 32;

// The cubic Bézier in Bernstein form: t 0 gives a and t 1 gives b.
Vec2 cubic_at(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, double t) {
  const double u = 1 - t;
  return a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t);
}

}  // namespace

std::vector<const LinePoint*> sorted_line_points(const LineProps& props) {
  std::vector<const LinePoint*> ordered;
  ordered.reserve(props.points.size());
  for (const auto& [key, point] : props.points) ordered.push_back(&point);
  // stable_sort keeps the container's iteration order among points with equal keys, so ties
  // resolve the same way on every call.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const LinePoint* a, const LinePoint* b) { return a->index < b->index; });
  return ordered;
}

std::vector<Vec2> line_vertices(const LineProps& props) {
  std::vector<Vec2> points;
  for (const LinePoint* p : sorted_line_points(props)) points.push_back({p->x, p->y});
  return points;
}

PathBuilder line_path(const LineProps& props) {
  const std::vector<Vec2> points = line_vertices(props);
  PathBuilder path;
  // Dashes start and stop whole at the line's ends and share one across
  // each inner point (the path builder's rule for open paths).
  if (props.spline == "cubic") {
    path.cubic_spline_through_points(points);
  } else {
    path.line_through_points(points);
  }
  return path;
}

Vec2 line_segment_middle(const PathBuilder& path, std::size_t i) {
  const auto& commands = path.commands();
  // With no piece after vertex i, this returns the path's last point, or the origin when the path
  // is empty.
  if (i + 1 >= commands.size()) return commands.empty() ? Vec2{} : commands.back().point;
  const Vec2 from = commands[i].point;
  const PathCommand& piece = commands[i + 1];
  // Any piece that is not a cubic is treated as straight; e.g. from (0, 0) to (10, 4) gives (5,
  // 2).
  if (piece.type != PathCommand::Type::cubic) return (from + piece.point) * 0.5;
  std::array<Vec2, kArcSamples + 1> samples;
  std::array<double, kArcSamples + 1> run{};
  // Takes 33 samples at t = k/32 and adds up the chord lengths, so run[k] approximates the arc
  // length up to sample k.
  for (std::size_t k = 0; k <= kArcSamples; ++k) {
    samples[k] = cubic_at(from, piece.control1, piece.control2, piece.point, static_cast<double>(k) / static_cast<double>(kArcSamples));
    if (k > 0) run[k] = run[k - 1] + distance(samples[k - 1], samples[k]);
  }
  const double half = run[kArcSamples] / 2;
  // Finds the first sample at or past half the total length and interpolates within that chord; a
  // zero-length chord returns its start.
  for (std::size_t k = 1; k <= kArcSamples; ++k) {
    if (run[k] < half) continue;
    const double span = run[k] - run[k - 1];
    const double t = span > 0 ? (half - run[k - 1]) / span : 0;
    return samples[k - 1] + (samples[k] - samples[k - 1]) * t;
  }
  return piece.point;
}

}  // namespace penvas
