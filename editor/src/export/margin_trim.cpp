/*
 * Finds and removes a raster's uniform margin. margin_trim_rect compares pixels with the top-left
 * one to see how far each edge may move inward, up to the threshold. cropped copies the kept
 * rectangle out of the image. trimmed_view maps the same rectangle onto a narrowed view box for
 * SVG output. Top and bottom are found first from whole rows, then left and right only within the
 * rows between them.
 */
#include "export/margin_trim.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace penvas {
namespace {

// Pixels are compared as whole 32-bit words; a transparent reference only
// looks at alpha, since the colour of invisible pixels is noise.
class ContentTest {
 public:
  explicit ContentTest(const std::uint8_t* reference)
      : reference_(load(reference)), transparent_(reference[3] == 0) {}

  // With an opaque reference, any difference in any channel is content; the same colour with alpha
  // 254 counts.
  [[nodiscard]] bool operator()(const std::uint8_t* pixel) const {
    return transparent_ ? pixel[3] != 0 : load(pixel) != reference_;
  }

 private:
  // memcpy reads the four bytes without alignment concerns; byte order is irrelevant because words
  // are only compared for equality.
  static std::uint32_t load(const std::uint8_t* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    return word;
  }
  std::uint32_t reference_;
  bool transparent_;
};

struct Scanner {
  const std::uint8_t* data;
  std::size_t stride;
  ContentTest is_content;

  // Byte offset of pixel (x, y): y rows of stride bytes plus 4 bytes per column.
  [[nodiscard]] const std::uint8_t* at(int x, int y) const {
    return data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
  }
  [[nodiscard]] bool row_has_content(int y, int from_x, int to_x) const {
    for (int x = from_x; x < to_x; ++x) {
      if (is_content(at(x, y))) return true;
    }
    return false;
  }
};

}  // namespace

std::optional<PixelRect> margin_trim_rect(const RgbaImage& image, double threshold) {
  const int w = image.width;
  const int h = image.height;
  if (w < 0 || h < 0 ||
      image.bytes.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    throw std::invalid_argument("margin_trim_rect: pixel bytes do not match the image size");
  }
  // NaN fails threshold > 0, so NaN, zero and negative thresholds all mean no trim.
  if (!(threshold > 0) || !std::isfinite(threshold)) return std::nullopt;
  const double limit = std::ceil(threshold);
  // At least one pixel must remain between the bands: width 10 with threshold 4.2 gives a limit of
  // 5, and 2 x 5 reaches 10, so there is no trim.
  if (2 * limit >= w || 2 * limit >= h) return std::nullopt;
  const int t = static_cast<int>(limit);

  const Scanner scan{image.bytes.data(), static_cast<std::size_t>(w) * 4,
                     ContentTest(image.bytes.data())};

  // When the first t rows hold no content, the whole band of t rows goes; the scan stops at the
  // first content row.
  int top = t;
  for (int y = 0; y < t; ++y) {
    if (scan.row_has_content(y, 0, w)) {
      top = y;
      break;
    }
  }
  int bottom = h - t;
  for (int y = h - 1; y >= h - t; --y) {
    if (scan.row_has_content(y, 0, w)) {
      // bottom is exclusive, so content in row y keeps rows up to y + 1.
      bottom = y + 1;
      break;
    }
  }
  // Columns are measured row by row, which walks memory in order; each row
  // only needs looking at up to the best edge found so far.
  int left = t;
  int right = w - t;
  // Only rows between top and bottom are scanned. The loop stops once left is 0 and right is w,
  // since neither edge can move further out.
  for (int y = top; y < bottom && (left > 0 || right < w); ++y) {
    // Only columns left of the current edge are checked; content found there moves the edge
    // outward.
    for (int x = 0; x < left; ++x) {
      if (scan.is_content(scan.at(x, y))) {
        left = x;
        break;
      }
    }
    for (int x = w - 1; x >= right; --x) {
      if (scan.is_content(scan.at(x, y))) {
        right = x + 1;
        break;
      }
    }
  }

  const PixelRect kept{left, top, right, bottom};
  // When nothing can be removed, the result is absent rather than the full image rectangle.
  if (kept == PixelRect{0, 0, w, h}) return std::nullopt;
  return kept;
}

std::vector<std::uint8_t> cropped(const RgbaImage& image, const PixelRect& rect) {
  // Bounds are checked first so each memcpy stays inside both buffers; an empty rectangle gives an
  // empty vector.
  if (rect.left < 0 || rect.top < 0 || rect.right > image.width || rect.bottom > image.height ||
      rect.width() < 0 || rect.height() < 0) {
    throw std::invalid_argument("cropped: rectangle outside the image");
  }
  const auto row_bytes = static_cast<std::size_t>(rect.width()) * 4;
  const auto stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> out(row_bytes * static_cast<std::size_t>(rect.height()));
  // Each kept row is one contiguous run in the source and is copied with a single memcpy.
  for (int y = rect.top; y < rect.bottom; ++y) {
    const auto source = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(rect.left) * 4;
    std::memcpy(out.data() + static_cast<std::size_t>(y - rect.top) * row_bytes,
                image.bytes.data() + source, row_bytes);
  }
  return out;
}

TrimmedView trimmed_view(const PageBox& view_box, double scale, const PixelRect& kept,
                         int pixel_width, int pixel_height) {
  // Page units per pixel on each axis: a 200-unit view box rendered 400 pixels wide gives 0.5, so
  // trimming 40 pixels on the left moves x by 20.
  const double fx = view_box.w / pixel_width;
  const double fy = view_box.h / pixel_height;
  const PageBox narrowed{view_box.x + kept.left * fx, view_box.y + kept.top * fy,
                         kept.width() * fx, kept.height() * fy};
  return {narrowed, narrowed.w * scale, narrowed.h * scale};
}

}  // namespace penvas
