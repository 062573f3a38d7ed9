#pragma once

// From the output size to the canvas the SVG is drawn into, and back: the
// pixel size, the pixel ratio actually achieved once limits shrank it, and
// the result's size in output units.

#include <optional>
#include <stdexcept>

#include "export/canvas_limits.hpp"

namespace penvas {

// Message "Could not construct image.".
class RasterExportError : public std::runtime_error {
 public:
  RasterExportError();
};

struct RasterPlan {
  int pixel_width = 0;
  int pixel_height = 0;
  double pixel_ratio = 1;  // effective: pixel width / output width

  friend constexpr bool operator==(const RasterPlan&, const RasterPlan&) = default;
};

// True when (width, height) x pixel_ratio is beyond the fast path, so the
// platform's limits must be known before planning.
[[nodiscard]] bool needs_canvas_limits(double width, double height, double pixel_ratio) noexcept;

// Throws RasterExportError when the output size is not above 0 (or not
// finite), or the pixel ratio is not. `limits` is required (std::logic_error
// otherwise) exactly when needs_canvas_limits says so. Sides are rounded
// down, but never below 1 pixel, so a sub-pixel drawing still gives an image
// and the effective ratio never becomes 0.
[[nodiscard]] RasterPlan plan_raster(double width, double height, double pixel_ratio,
                                     const std::optional<CanvasLimits>& limits);

// A canvas side in output units (what the image result reports).
[[nodiscard]] constexpr double output_units(int pixels, double effective_ratio) noexcept {
  return pixels / effective_ratio;
}

}  // namespace penvas
