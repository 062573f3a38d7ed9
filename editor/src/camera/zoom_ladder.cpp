/*
 * Picks the neighbouring rung of an ascending zoom ladder. With {0.25, 0.5, 1, 2}, zoom 0.6 goes
 * out: 0.5 - 0.6 < 0.125 returns 0.25.
 */
#include "camera/zoom_ladder.hpp"

namespace penvas {

double zoom_in_step(std::span<const double> steps, double zoom) {
  for (std::size_t i = 1; i < steps.size(); ++i) {
    if (steps[i] - zoom > (steps[i] - steps[i - 1]) / 2) return steps[i];
  }
  return steps.back();
}

double zoom_out_step(std::span<const double> steps, double zoom) {
  for (std::size_t i = steps.size() - 1; i >= 1; --i) {
    if (steps[i] - zoom < (steps[i] - steps[i - 1]) / 2) return steps[i - 1];
  }
  return steps.front();
}

}  // namespace penvas
