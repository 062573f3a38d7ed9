/*
 * Builds page-space clip masks by repeated convex clipping. mask_of cuts the first ancestor
 * outline by each further one through clipped_to_convex. masked_page_bounds uses the resulting
 * mask to shrink a shape's bounds to an axis-aligned box, and clip_path_data carries the mask back
 * into the shape's own space as path text. Polygons are plain corner lists whose last corner joins
 * back to the first.
 */
#include "export/clip_mask.hpp"

#include <algorithm>

#include "geometry/path_text.hpp"

namespace penvas {
namespace {

// Sums the cross products of each corner with the next, wrapping from the last corner to the
// first; only the sign and whether the sum is zero are used.
double signed_area_twice(std::span<const Vec2> polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    sum += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  }
  return sum;
}

// Finds where segment p-q meets the line through the edge, using the ratio of their signed
// distances to it. Callers pass only p and q on opposite sides, so side_p - side_q is never zero.
Vec2 crossing(Vec2 p, Vec2 q, Vec2 edge_from, Vec2 edge_to) {
  const Vec2 edge = edge_to - edge_from;
  const double side_p = cross(edge, p - edge_from);
  const double side_q = cross(edge, q - edge_from);
  return lerp(p, q, side_p / (side_p - side_q));
}

}  // namespace

Polygon clipped_to_convex(std::span<const Vec2> subject, std::span<const Vec2> clip) {
  if (clip.size() < 3 || subject.empty()) return {};
  // The clip's winding decides which side of each edge counts as inside, so either orientation
  // works. A zero-area clip has no inside and gives an empty result.
  const double orientation = signed_area_twice(clip);
  if (orientation == 0) return {};
  const double sign = orientation > 0 ? 1 : -1;

  Polygon current(subject.begin(), subject.end());
  Polygon next;
  // Each clip edge cuts the polygon left by the previous edge; the loop stops early once nothing
  // remains.
  for (std::size_t i = 0; i < clip.size() && !current.empty(); ++i) {
    const Vec2 from = clip[i];
    const Vec2 to = clip[(i + 1) % clip.size()];
    auto inside = [&](Vec2 p) { return sign * cross(to - from, p - from) >= 0; };
    next.clear();
    for (std::size_t j = 0; j < current.size(); ++j) {
      const Vec2 p = current[j];
      const Vec2 q = current[(j + 1) % current.size()];
      const bool p_in = inside(p);
      const bool q_in = inside(q);
      // For each edge p to q, p is kept when inside and the crossing is added when the edge enters
      // or leaves, so the output stays in order around its boundary. Points exactly on a clip edge
      // count as inside.
      if (p_in) next.push_back(p);
      if (p_in != q_in) next.push_back(crossing(p, q, from, to));
    }
    std::swap(current, next);
  }
  return current;
}

std::optional<Polygon> mask_of(std::span<const Polygon> clip_outlines) {
  if (clip_outlines.empty()) return std::nullopt;
  Polygon mask = clip_outlines.front();
  // The first outline is used as it stands and only later outlines act as clips, which is why
  // those must be convex.
  for (std::size_t i = 1; i < clip_outlines.size() && !mask.empty(); ++i) {
    mask = clipped_to_convex(mask, clip_outlines[i]);
  }
  return mask;
}

Polygon corners_of(const PageBox& box) {
  return {{box.x, box.y}, {box.max_x(), box.y}, {box.max_x(), box.max_y()}, {box.x, box.max_y()}};
}

std::optional<PageBox> masked_page_bounds(const PageBox& page_bounds,
                                          const std::optional<Polygon>& mask) {
  if (!mask) return page_bounds;
  const Polygon visible = clipped_to_convex(corners_of(page_bounds), *mask);
  if (visible.empty()) return std::nullopt;
  // Takes the axis-aligned box around the visible polygon, so a rotated mask yields a box larger
  // than what is actually visible.
  Vec2 low = visible.front();
  Vec2 high = visible.front();
  for (const Vec2 p : visible) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return PageBox{low.x, low.y, high.x - low.x, high.y - low.y};
}

std::string clip_path_data(std::span<const Vec2> mask, const Affine& page_transform,
                           double shape_scale) {
  if (mask.empty() || !page_transform.invertible() || shape_scale == 0) return {};
  const Affine to_shape = page_transform.inverted();
  Polygon local;
  local.reserve(mask.size());
  // Each page point goes through the inverse page transform and is then divided by shape_scale; a
  // scale of 2 halves every coordinate.
  for (const Vec2 p : mask) local.push_back(to_shape.apply(p) * (1 / shape_scale));
  return polygon_path(local);
}

}  // namespace penvas
