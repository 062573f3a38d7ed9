/*
 * Applies the box resize rule. It scales the starting size, turns a negative size into a shifted
 * origin, raises short sides to the minimum, and rotates the collected shift by the shape's
 * rotation before adding it to the scaled origin.
 */
#include "shapes/resize_box.hpp"

#include <cmath>

namespace penvas {

namespace {

// These handles drag the left edge, so a side raised to the minimum must grow toward it, which
// moves the origin back by the shortfall.
bool drags_left(ResizeHandle h) {
  return h == ResizeHandle::left || h == ResizeHandle::top_left || h == ResizeHandle::bottom_left;
}
bool drags_top(ResizeHandle h) {
  return h == ResizeHandle::top || h == ResizeHandle::top_left || h == ResizeHandle::top_right;
}
bool vertical_only(ResizeHandle h) { return h == ResizeHandle::top || h == ResizeHandle::bottom; }
bool horizontal_only(ResizeHandle h) { return h == ResizeHandle::left || h == ResizeHandle::right; }

}  // namespace

Vec2 rotated_offset(double dx, double dy, double radians) {
  const double cs = std::cos(radians);
  const double sn = std::sin(radians);
  return {dx * cs - dy * sn, dx * sn + dy * cs};
}

ResizedBox resize_box(double w, double h, double rotation, const ResizeInfo& info, double min_size) {
  double new_w = w * info.scale_x;
  double new_h = h * info.scale_y;
  double dx = 0;
  double dy = 0;
  // A negative factor flips the box over its origin: the origin moves to
  // what was the far edge.
  if (new_w < 0) {
    dx += new_w;
    new_w = -new_w;
  }
  if (new_h < 0) {
    dy += new_h;
    new_h = -new_h;
  }
  if (new_w < min_size) {
    const double shortfall = min_size - new_w;
    if (drags_left(info.handle)) dx -= shortfall;
    // A top or bottom handle has no horizontal anchor, so the extra width is split around the
    // centre. For example, with a minimum of 1 and a width of 0.4, the shortfall is 0.6 and the
    // origin moves 0.3 left.
    if (vertical_only(info.handle)) dx -= shortfall / 2;
    new_w = min_size;
  }
  if (new_h < min_size) {
    const double shortfall = min_size - new_h;
    if (drags_top(info.handle)) dy -= shortfall;
    if (horizontal_only(info.handle)) dy -= shortfall / 2;
    new_h = min_size;
  }
  // The shift is measured in the shape's unrotated axes, so it must be turned before it is added
  // in parent space.
  const Vec2 offset = rotated_offset(dx, dy, rotation);
  return {info.new_x + offset.x, info.new_y + offset.y, new_w, new_h};
}

}  // namespace penvas
