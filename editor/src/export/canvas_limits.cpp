/*
 * Learns the platform's canvas limits by probing candidate sizes, largest first, and fits a
 * requested size within those limits. probe_canvas_limits runs the host's one-pixel test for each
 * kind of limit and stores the first size that survives. Its result is then handed to
 * fit_canvas_limits, which ignores the limits for any size inside the fast path.
 */
#include "export/canvas_limits.hpp"

#include <cmath>

namespace penvas {

CanvasLimitsError::CanvasLimitsError()
    : std::runtime_error("Failed to determine maximum canvas dimension") {}

namespace {

// Because the candidate lists run largest first, the first size the probe accepts is the biggest
// one that works; that int is returned as a double.
template <std::size_t N, typename Probe>
double first_surviving(const std::array<int, N>& candidates, Probe probe) {
  for (const int candidate : candidates) {
    if (probe(candidate)) return candidate;
  }
  throw CanvasLimitsError();
}

}  // namespace

CanvasLimits probe_canvas_limits(const std::function<bool(int, int)>& pixel_survives) {
  CanvasLimits limits;
  limits.max_width = first_surviving(canvas_width_candidates,
                                     [&](int side) { return pixel_survives(side, 1); });
  limits.max_height = first_surviving(canvas_height_candidates,
                                      [&](int side) { return pixel_survives(1, side); });
  const double area_side = first_surviving(
      canvas_area_side_candidates, [&](int side) { return pixel_survives(side, side); });
  limits.max_area = area_side * area_side;
  return limits;
}

CanvasSize fit_canvas_limits(CanvasSize size, const CanvasLimits& limits) noexcept {
  if (within_fast_path(size.width, size.height)) return size;
  if (size.width > limits.max_width) {
    // The height is scaled before the width is overwritten, so proportions hold: 20000 x 1000 with
    // a max width of 16384 becomes 16384 x 819.2.
    size.height *= limits.max_width / size.width;
    size.width = limits.max_width;
  }
  if (size.height > limits.max_height) {
    size.width *= limits.max_height / size.height;
    size.height = limits.max_height;
  }
  const double area = size.width * size.height;
  if (area > limits.max_area) {
    // The square root is needed because both sides shrink by the factor, so the area shrinks by
    // its square.
    const double factor = std::sqrt(limits.max_area / area);
    size.width *= factor;
    size.height *= factor;
  }
  return size;
}

}  // namespace penvas
