#pragma once

// The two colour palettes (light and dark mode). Values are CSS colour
// strings, usable as they are in SVG attributes and in the user interface.

#include <array>
#include <string_view>

#include "styles/style_values.hpp"

namespace penvas {

// What one colour name turns into, per use.
struct ColorVariants {
  std::string_view solid;        // strokes and text
  std::string_view fill;         // the "fill" fill
  std::string_view lined_fill;   // the "lined-fill" fill
  std::string_view semi;         // the "solid" fill (a light tint); pattern fallback
  std::string_view pattern;      // the "pattern" fill
  std::string_view highlight_srgb;
  std::string_view highlight_p3;  // Display P3, for displays that support it
  std::string_view frame_stroke;
  std::string_view frame_fill;
  std::string_view frame_heading_stroke;
  std::string_view frame_heading_fill;
  std::string_view frame_text;
  std::string_view note_fill;
  std::string_view note_text;
};

struct Palette {
  std::string_view text;               // default text
  std::string_view background;         // canvas background
  std::string_view negative_space;     // frame headings
  std::string_view solid;              // the "semi" fill: near-white or near-black
  std::string_view cursor;
  std::string_view note_border;
  std::string_view snap;
  std::string_view selection_stroke;   // selection outlines and shape indicators
  std::string_view selection_fill;     // selection handle centres
  std::string_view brush_fill;         // selection brush
  std::string_view brush_stroke;
  std::string_view selected_contrast;  // fill of selection handles
  std::string_view laser;
  std::array<ColorVariants, 13> colors;  // indexed by style::Color

  [[nodiscard]] const ColorVariants& variants(style::Color color) const noexcept {
    return colors[static_cast<std::size_t>(color)];
  }
  // nullptr when the palette has no entry under `name`.
  [[nodiscard]] const ColorVariants* find(std::string_view name) const noexcept;
};

[[nodiscard]] const Palette& light_palette() noexcept;
[[nodiscard]] const Palette& dark_palette() noexcept;

}  // namespace penvas
