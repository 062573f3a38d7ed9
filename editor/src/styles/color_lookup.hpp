#pragma once

// From style names to paint: the colour lookup and the fill and stroke rules
// shared by strokes, arrows and geometric shapes.

#include <string>
#include <string_view>

#include "styles/palette.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

namespace penvas {

enum class ColorVariant {
  solid, fill, lined_fill, semi, pattern, highlight_srgb, highlight_p3,
  frame_stroke, frame_fill, frame_heading_stroke, frame_heading_fill, frame_text,
  note_fill, note_text,
};

[[nodiscard]] std::string_view variant_of(const ColorVariants& variants,
                                          ColorVariant variant) noexcept;

// The palette's variant for `color_name`; a name the palette does not know is
// answered unchanged, so a plain CSS colour passes through. The result views
// either the palette (static) or `color_name`.
[[nodiscard]] std::string_view lookup_color(const Palette& palette, std::string_view color_name,
                                            ColorVariant variant) noexcept;
[[nodiscard]] std::string_view lookup_color(const Palette& palette, style::Color color,
                                            ColorVariant variant) noexcept;

inline constexpr std::string_view transparent = "transparent";

// Paint for a fill style and the shape's colour: "none" is transparent, "semi"
// the palette's global near-white/near-black, "solid" the colour's tint, and
// the others their own variant.
[[nodiscard]] std::string_view fill_color(const Palette& palette, style::Fill fill,
                                          std::string_view color_name) noexcept;
// Where a "pattern" fill cannot be drawn (e.g. a renderer without patterns).
[[nodiscard]] std::string_view pattern_fill_fallback_color(const Palette& palette,
                                                           std::string_view color_name) noexcept;
[[nodiscard]] std::string_view stroke_color(const Palette& palette,
                                            std::string_view color_name) noexcept;

// Highlighter strokes use Display P3 where the display can show it.
[[nodiscard]] std::string_view highlight_color(const Palette& palette, std::string_view color_name,
                                               bool display_p3) noexcept;

}  // namespace penvas
