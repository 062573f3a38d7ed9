/*
 * Applies one frame of smoothing to the pointer velocity.
 */
#include "input/input_state.hpp"

#include <cmath>

namespace penvas {

ScreenVector smoothed_velocity(ScreenVector velocity, ScreenVector movement, double elapsed_ms) {
  // A zero, negative or NaN elapsed time returns the velocity unchanged instead of dividing by it.
  if (!(elapsed_ms > 0)) return velocity;
  // Example: velocity 1, 32 px moved in 16 ms gives target 2 and weight 0.5, so the result is 1.5.
  const double weight = 1 - std::pow(0.5, elapsed_ms / 16);
  ScreenVector next{velocity.x + (movement.x / elapsed_ms - velocity.x) * weight,
                    velocity.y + (movement.y / elapsed_ms - velocity.y) * weight};
  if (std::abs(next.x) < 0.01) next.x = 0;
  if (std::abs(next.y) < 0.01) next.y = 0;
  return next;
}

}  // namespace penvas
