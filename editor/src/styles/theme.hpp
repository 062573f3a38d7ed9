#pragma once

// The editor's one theme: base sizes, the four font families and both
// palettes, plus the size multipliers that turn a size name into widths and
// font sizes at scale 1.

#include <array>
#include <string>
#include <string_view>

#include "styles/palette.hpp"
#include "styles/style_values.hpp"

namespace penvas {

enum class ColorMode { light, dark };

[[nodiscard]] constexpr std::string_view to_string(ColorMode mode) noexcept {
  return mode == ColorMode::dark ? "dark" : "light";
}

// One face of a font family; `key` is the asset key the page maps to a file.
struct FontFace {
  std::string_view key;     // e.g. "penvas_sans_italic_bold"
  std::string_view weight;  // CSS font-weight
  std::string_view style;   // CSS font-style
};

struct FontFamily {
  std::string_view family;    // e.g. "penvas_sans"
  std::string_view fallback;  // generic CSS family
  std::string_view typeface;  // the typeface the faces come from
  FontFace normal;
  FontFace bold;
  FontFace italic;
  FontFace bold_italic;
};

struct Theme {
  std::string_view id;
  double font_size;    // base font size
  double line_height;  // multiple of the font size
  double stroke_width; // base stroke width
  std::array<FontFamily, 4> fonts;  // indexed by style::Font
  const Palette* light;
  const Palette* dark;

  [[nodiscard]] const FontFamily& font(style::Font font) const noexcept {
    return fonts[static_cast<std::size_t>(font)];
  }
  [[nodiscard]] const Palette& palette(ColorMode mode) const noexcept {
    return mode == ColorMode::dark ? *dark : *light;
  }
  // The CSS font-family value: the family then its fallback.
  [[nodiscard]] std::string css_font_family(style::Font font) const;
};

// The theme with id "default"; lives for the whole program.
[[nodiscard]] const Theme& default_theme() noexcept;

// Size name → value at scale 1 (shapes with a `scale` prop multiply further).
[[nodiscard]] double stroke_width(const Theme& theme, style::Size size) noexcept;
[[nodiscard]] double text_font_size(const Theme& theme, style::Size size) noexcept;
[[nodiscard]] double label_font_size(const Theme& theme, style::Size size) noexcept;
[[nodiscard]] double arrow_label_font_size(const Theme& theme, style::Size size) noexcept;
[[nodiscard]] double highlighter_width(const Theme& theme, style::Size size) noexcept;
[[nodiscard]] double min_label_width(style::Size size) noexcept;

}  // namespace penvas
