/*
 * Easing curves on 0..1, each taking 0 to 0 and 1 to 1.
 */
#include "geometry/easing.hpp"

#include <cmath>
#include <numbers>

namespace penvas::easing {

double linear(double t) { return t; }
double ease_out_quad(double t) { return t * (2 - t); }
double ease_out_cubic(double t) { return (t - 1) * (t - 1) * (t - 1) + 1; }
double ease_out_sine(double t) { return std::sin(t * std::numbers::pi / 2); }
double ease_in_quad(double t) { return t * t; }
// Both halves give 0.5 at t = 0.5.
double ease_in_out_quad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double ease_in_out_cubic(double t) {
  return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
}
// Example: pen(0.5) = 0.325 + 0.35 sin(pi/4), about 0.57.
double pen(double t) { return 0.65 * t + 0.35 * std::sin(t * std::numbers::pi / 2); }

}  // namespace penvas::easing
