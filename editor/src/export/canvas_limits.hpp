#pragma once

// How large a canvas the platform can draw into. Sizes within the fast path
// are always accepted; beyond it the host learns the platform's limits once by
// probing (drawing one pixel at the far corner of a test canvas and reading it
// back) and hands the result in.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

namespace penvas {

inline constexpr double canvas_fast_path_side = 8192;
inline constexpr double canvas_fast_path_area = 16'777'216;  // 4096 x 4096

// Probe candidates, largest first. Areas are given by their square's side.
inline constexpr std::array<int, 6> canvas_width_candidates{4194303, 65535, 32767,
                                                            16384,   8192,  4096};
inline constexpr std::array<int, 6> canvas_height_candidates{8388607, 65535, 32767,
                                                             16384,   8192,  4096};
inline constexpr std::array<int, 7> canvas_area_side_candidates{16384, 14188, 11402, 11180,
                                                                10836, 8192,  4096};

struct CanvasLimits {
  double max_width = 0;
  double max_height = 0;
  double max_area = 0;  // pixels
  friend constexpr bool operator==(const CanvasLimits&, const CanvasLimits&) = default;
};

// Message "Failed to determine maximum canvas dimension".
class CanvasLimitsError : public std::runtime_error {
 public:
  CanvasLimitsError();
};

[[nodiscard]] constexpr bool within_fast_path(double width, double height) noexcept {
  return width <= canvas_fast_path_side && height <= canvas_fast_path_side &&
         width * height <= canvas_fast_path_area;
}

// Asks `pixel_survives(width, height)` for each candidate, largest first:
// widths on 1-pixel-tall canvases, heights on 1-pixel-wide ones, areas on
// squares. Throws CanvasLimitsError when no candidate of a kind survives.
[[nodiscard]] CanvasLimits probe_canvas_limits(
    const std::function<bool(int width, int height)>& pixel_survives);

// Width and height (fractional, before rounding) brought within the limits,
// proportions kept: the width is capped, then the height, then the area.
// Sizes within the fast path come back unchanged whatever the limits.
struct CanvasSize {
  double width = 0;
  double height = 0;
  friend constexpr bool operator==(const CanvasSize&, const CanvasSize&) = default;
};
[[nodiscard]] CanvasSize fit_canvas_limits(CanvasSize size, const CanvasLimits& limits) noexcept;

}  // namespace penvas
