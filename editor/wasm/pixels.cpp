// Pixel work on buffers in the module's memory, so a canvas's image data or
// an encoded PNG never crosses into the core as JSON.
#include <emscripten/emscripten.h>

#include "export/margin_trim.hpp"
#include "export/png_density.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string>

namespace {
std::string g_pixel_error;
}  // namespace

extern "C" {

// `rgba`: width x height non-premultiplied pixels. Writes the rectangle to
// keep (left, top, right, bottom) into `out_rect` and answers 1, or answers
// 0 when nothing is to be trimmed, -1 on bad input (penvas_pixel_error).
EMSCRIPTEN_KEEPALIVE int penvas_margin_trim(const std::uint8_t* rgba, int width, int height,
                                            double threshold, int* out_rect) {
  try {
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const penvas::RgbaImage image{std::span<const std::uint8_t>(rgba, size), width, height};
    const auto rect = penvas::margin_trim_rect(image, threshold);
    if (!rect) return 0;
    out_rect[0] = rect->left;
    out_rect[1] = rect->top;
    out_rect[2] = rect->right;
    out_rect[3] = rect->bottom;
    return 1;
  } catch (const std::exception& e) {
    g_pixel_error = e.what();
    return -1;
  }
}

// `png` with one pHYs chunk for `pixel_ratio` before its first IDAT. Answers
// a buffer from malloc that the caller frees, its size in `out_size`; null on
// failure (penvas_pixel_error tells why).
EMSCRIPTEN_KEEPALIVE std::uint8_t* penvas_png_with_density(const std::uint8_t* png, int size,
                                                          double pixel_ratio, int* out_size) {
  try {
    const auto marked = penvas::with_density_chunk(
        std::span<const std::uint8_t>(png, static_cast<std::size_t>(size)), pixel_ratio);
    auto* out = static_cast<std::uint8_t*>(std::malloc(marked.size()));
    if (out == nullptr) {
      g_pixel_error = "out of memory";
      return nullptr;
    }
    std::memcpy(out, marked.data(), marked.size());
    *out_size = static_cast<int>(marked.size());
    return out;
  } catch (const std::exception& e) {
    g_pixel_error = e.what();
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE const char* penvas_pixel_error() { return g_pixel_error.c_str(); }

}  // extern "C"
