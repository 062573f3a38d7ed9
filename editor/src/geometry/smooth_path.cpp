#include "geometry/smooth_path.hpp"

#include "geometry/path_text.hpp"

#include <cstddef>

namespace penvas {
namespace {

template <typename PointAt>
void write_smooth_path(std::size_t n, PointAt at, bool closed, std::string& out) {
  if (n < 2) return;
  PathWriter path(out);
  if (n == 2) {
    path.move_to(at(0));
    path.line_to(at(1));
    return;
  }
  // Reflecting each control point about the next midpoint lands on the next
  // input point, so one Q followed by T commands uses every point as a control.
  path.move_to(closed ? midpoint(at(0), at(1)) : at(0));
  path.quad_to(at(1), midpoint(at(1), at(2)));
  for (std::size_t i = 2; i + 1 < n; ++i) path.smooth_quad_to(midpoint(at(i), at(i + 1)));
  if (closed) {
    path.smooth_quad_to(midpoint(at(n - 1), at(0)));
    path.smooth_quad_to(midpoint(at(0), at(1)));
    path.close();
  } else {
    path.line_to(at(n - 1));
  }
}

}  // namespace

void smooth_path_through_points(std::span<const Vec2> points, bool closed, std::string& out) {
  write_smooth_path(points.size(), [points](std::size_t i) { return points[i]; }, closed, out);
}

void smooth_path_through_points(std::span<const StrokeSample> samples, bool closed, std::string& out) {
  write_smooth_path(samples.size(), [samples](std::size_t i) { return samples[i].point; }, closed, out);
}

std::string smooth_path_through_points(std::span<const Vec2> points, bool closed) {
  std::string out;
  smooth_path_through_points(points, closed, out);
  return out;
}

}  // namespace penvas
