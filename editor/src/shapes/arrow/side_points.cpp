/*
 * Finds up to four square contact points on a closed outline of at least three points. From the
 * centre of the bounds a segment of length max(w, h) is cast up, right, down and left, and the
 * farthest crossing is kept when it lies at least min_distance away.
 */
#include "shapes/arrow/side_points.hpp"

#include "shapes/arrow/outline_math.hpp"

#include <algorithm>

namespace penvas {

std::array<std::optional<Vec2>, 4> side_points(std::span<const Vec2> outline, bool closed, const Rect2d& bounds,
                                               double min_distance) {
  std::array<std::optional<Vec2>, 4> out{};
  if (!closed || outline.size() < 3) return out;
  const Vec2 centre{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
  const double reach = std::max(bounds.w, bounds.h);
  const std::array<Vec2, 4> directions{Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}};
  for (std::size_t i = 0; i < directions.size(); ++i) {
    const auto crossings = segment_outline_crossings(centre, centre + directions[i] * reach, outline, true);
    if (crossings.empty()) continue;
    // Taking the farthest crossing keeps the outermost one on a concave outline.
    const Vec2 far = *std::max_element(crossings.begin(), crossings.end(), [&](Vec2 a, Vec2 b) {
      return distance_squared(a, centre) < distance_squared(b, centre);
    });
    if (distance(far, centre) >= min_distance) out[i] = far;
  }
  return out;
}

}  // namespace penvas
