/*
 * Plans the pixel size of a raster export from its output size and pixel ratio, shrinking it
 * through the canvas limits only when the fast path does not cover it.
 */
#include "export/raster_size.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

RasterExportError::RasterExportError() : std::runtime_error("Could not construct image.") {}

bool needs_canvas_limits(double width, double height, double pixel_ratio) noexcept {
  return !within_fast_path(width * pixel_ratio, height * pixel_ratio);
}

RasterPlan plan_raster(double width, double height, double pixel_ratio,
                       const std::optional<CanvasLimits>& limits) {
  const bool usable = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                      std::isfinite(pixel_ratio) && pixel_ratio > 0;
  if (!usable) throw RasterExportError();

  CanvasSize size{width * pixel_ratio, height * pixel_ratio};
  if (!within_fast_path(size.width, size.height)) {
    if (!limits) throw std::logic_error("plan_raster: canvas limits needed beyond the fast path");
    size = fit_canvas_limits(size, *limits);
  }
  const auto side = [](double pixels) {
    return static_cast<int>(std::max(1.0, std::floor(pixels)));
  };
  RasterPlan plan{side(size.width), side(size.height), 1};
  // The effective ratio comes from the rounded width. For example, width 100.7 at ratio 2 gives
  // 201.4, floored to 201 pixels, for a ratio of about 1.996.
  plan.pixel_ratio = plan.pixel_width / width;
  return plan;
}

}  // namespace penvas
