#pragma once

// Removing the uniform margin the default padding left around a raster, so an
// export of loose shapes hugs them without cutting into them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "camera/page_box.hpp"

namespace penvas {

// Half-open pixel rectangle: columns [left, right), rows [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  [[nodiscard]] constexpr int width() const { return right - left; }
  [[nodiscard]] constexpr int height() const { return bottom - top; }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Non-premultiplied RGBA, 4 bytes per pixel, rows packed (stride 4 x width),
// as a canvas hands out its image data. Valid while the caller keeps the
// bytes alive.
struct RgbaImage {
  std::span<const std::uint8_t> bytes;
  int width = 0;
  int height = 0;
};

// Device pixels that may go from each side of a raster: the trim padding
// (page units) at the export's scale and effective pixel ratio.
[[nodiscard]] constexpr double raster_trim_threshold(double trim_padding, double scale,
                                                     double effective_ratio) noexcept {
  return trim_padding * scale * effective_ratio;
}

// The rectangle to keep, or absent when nothing is to be trimmed. Up to
// ceil(threshold) pixels go from each side, never past the first pixel that
// differs from the top-left one (or, when that is fully transparent, the
// first pixel that is not). No trim when the threshold is 0 or less, or twice
// it reaches the width or the height. Throws std::invalid_argument when the
// byte count does not match the size.
[[nodiscard]] std::optional<PixelRect> margin_trim_rect(const RgbaImage& image, double threshold);

// The kept rectangle's pixels, rows packed.
[[nodiscard]] std::vector<std::uint8_t> cropped(const RgbaImage& image, const PixelRect& rect);

// SVG output trims by measuring a rendering of `pixel_width` x `pixel_height`:
// the view box narrows by the same fractions and the output size follows it.
struct TrimmedView {
  PageBox view_box;
  double width = 0;   // output units: view box width x scale
  double height = 0;
  friend constexpr bool operator==(const TrimmedView&, const TrimmedView&) = default;
};
[[nodiscard]] TrimmedView trimmed_view(const PageBox& view_box, double scale,
                                       const PixelRect& kept, int pixel_width, int pixel_height);

}  // namespace penvas
