#pragma once

// A 2D affine transform, as SVG writes it: matrix(a, b, c, d, e, f) maps
// (x, y) to (a x + c y + e, b x + d y + f). A shape's page transform takes its
// own space to its parent's (or the page's) space; the editor, hit testing and
// export all share this one type.

#include <cmath>
#include <concepts>

#include "geometry/spaces.hpp"
#include "geometry/vec2.hpp"

namespace penvas {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // Rotate by `radians` about the origin, then move by (x, y): how a shape at
  // (x, y) with a rotation sits in its parent.
  [[nodiscard]] static Affine placed(double x, double y, double radians) {
    const double cos = std::cos(radians);
    const double sin = std::sin(radians);
    return {cos, sin, -sin, cos, x, y};
  }

  // The pressure is not carried: a mapped point is a position only.
  [[nodiscard]] constexpr PagePoint apply(PagePoint p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }
  // Deduced rather than overloaded, so that a braced {x, y} stays a page point.
  template <std::same_as<Vec2> V>
  [[nodiscard]] constexpr Vec2 apply(V p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }

  // False when the transform collapses the plane; a shape's placement never
  // does, a scaled export frame can.
  [[nodiscard]] bool invertible() const {
    const double det = a * d - b * c;
    return det != 0 && std::isfinite(det);
  }
  // Meaningful only when invertible().
  [[nodiscard]] Affine inverted() const {
    const double det = a * d - b * c;
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }

  // The turn of the x axis, in radians.
  [[nodiscard]] double rotation() const { return std::atan2(b, a); }

  friend constexpr bool operator==(const Affine&, const Affine&) = default;
};

// `outer` after `inner`: a parent's page transform composed with a child's
// local one gives the child's page transform.
[[nodiscard]] constexpr Affine operator*(const Affine& outer, const Affine& inner) {
  return {outer.a * inner.a + outer.c * inner.b,
          outer.b * inner.a + outer.d * inner.b,
          outer.a * inner.c + outer.c * inner.d,
          outer.b * inner.c + outer.d * inner.d,
          outer.a * inner.e + outer.c * inner.f + outer.e,
          outer.b * inner.e + outer.d * inner.f + outer.f};
}

}  // namespace penvas
