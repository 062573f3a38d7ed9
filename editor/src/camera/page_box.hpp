/*
 * An axis-aligned box in page units, with pure helpers for testing whether one box holds another,
 * growing a box by a margin, uniting two boxes and moving a box.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "camera/spaces.hpp"

namespace penvas {

// An axis-aligned box in page units.
struct PageBox {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  [[nodiscard]] constexpr double max_x() const { return x + w; }
  [[nodiscard]] constexpr double max_y() const { return y + h; }
  [[nodiscard]] constexpr PagePoint center() const { return {x + w / 2, y + h / 2}; }

  friend constexpr bool operator==(const PageBox&, const PageBox&) = default;
};

[[nodiscard]] inline bool is_finite(const PageBox& b) {
  return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.w) && std::isfinite(b.h);
}

// Edges may touch.
[[nodiscard]] constexpr bool contains(const PageBox& outer, const PageBox& inner) {
  // A box equal to the outer one counts as contained.
  return inner.x >= outer.x && inner.y >= outer.y && inner.max_x() <= outer.max_x() &&
         inner.max_y() <= outer.max_y();
}

[[nodiscard]] constexpr PageBox expanded_by(const PageBox& b, double margin) {
  // A negative margin shrinks the box. For example, {0, 0, 10, 10} expanded by -6 gives {6, 6, -2,
  // -2}.
  return {b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin};
}

[[nodiscard]] constexpr PageBox united(const PageBox& a, const PageBox& b) {
  // The smallest box holding both. For example, {0, 0, 2, 2} and {5, 1, 1, 4} give {0, 0, 6, 5}. A
  // box of zero size still pulls the union out to its position.
  const double left = std::min(a.x, b.x);
  const double top = std::min(a.y, b.y);
  return {left, top, std::max(a.max_x(), b.max_x()) - left, std::max(a.max_y(), b.max_y()) - top};
}

[[nodiscard]] constexpr PageBox translated(const PageBox& b, double dx, double dy) {
  return {b.x + dx, b.y + dy, b.w, b.h};
}

}  // namespace penvas
