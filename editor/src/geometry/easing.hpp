#pragma once

namespace penvas {

// Maps t in 0..1 to 0..1. A plain function pointer keeps stroke parameters
// trivially copyable and the per-sample call cheap.
using Easing = double (*)(double t);

namespace easing {
[[nodiscard]] double linear(double t);
[[nodiscard]] double ease_out_quad(double t);
[[nodiscard]] double ease_out_cubic(double t);
[[nodiscard]] double ease_out_sine(double t);
[[nodiscard]] double ease_in_quad(double t);
[[nodiscard]] double ease_in_out_quad(double t);
[[nodiscard]] double ease_in_out_cubic(double t);
// A pen's width responds mostly linearly, with a little sine for a softer start.
[[nodiscard]] double pen(double t);
}  // namespace easing

}  // namespace penvas
