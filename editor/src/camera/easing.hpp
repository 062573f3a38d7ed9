#pragma once

namespace penvas {

// Maps animation progress 0..1 to eased progress 0..1. A plain function
// pointer keeps animation values copyable and comparable.
using Easing = double (*)(double);

[[nodiscard]] constexpr double ease_linear(double t) { return t; }

[[nodiscard]] constexpr double ease_in_cubic(double t) { return t * t * t; }

[[nodiscard]] constexpr double ease_in_out_cubic(double t) {
  return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
}

}  // namespace penvas
