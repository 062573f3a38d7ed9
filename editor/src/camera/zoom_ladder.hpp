#pragma once

#include <span>

namespace penvas {

// The next step up or down the zoom ladder from `zoom`. A zoom already within
// half a step of the next rung skips it (0.8 goes in to 2, 0.6 goes out to
// 0.25); past the ends the ends are kept. `steps` is ascending and not empty.
[[nodiscard]] double zoom_in_step(std::span<const double> steps, double zoom);
[[nodiscard]] double zoom_out_step(std::span<const double> steps, double zoom);

}  // namespace penvas
