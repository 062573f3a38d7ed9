#pragma once

#include "geometry/spaces.hpp"

#include <cmath>

namespace penvas {

// A 2D affine transform [a c e; b d f]: shape space -> parent (or page) space.
struct Mat {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  [[nodiscard]] static Mat translate_rotate(double x, double y, double rotation) {
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    return {cs, sn, -sn, cs, x, y};
  }
  [[nodiscard]] Mat then(const Mat& inner) const {  // this * inner
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
  [[nodiscard]] PagePoint apply(PagePoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  [[nodiscard]] Mat inverted() const {
    const double det = a * d - b * c;
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }
  [[nodiscard]] double rotation() const { return std::atan2(b, a); }
};

}  // namespace penvas
