/*
 * Builds the single default theme once and turns size names into stroke widths and font sizes by
 * scaling the theme's base values with per-size tables. Each table holds one factor per
 * style::Size and is indexed by the enum's underlying value, so its four entries must follow that
 * enum's order. Font families are filled in from a name, a fallback, a typeface and four asset
 * keys, and css_font_family reads them back by style::Font.
 */
#include "styles/theme.hpp"

#include <string>

namespace penvas {
namespace {

// The keys come in the order normal, bold, italic, bold italic; the regular and italic faces take
// the family's weight, while both bold faces use "bold" whatever that weight is.
constexpr FontFamily family(std::string_view family, std::string_view fallback,
                            std::string_view typeface, std::string_view weight,
                            std::array<std::string_view, 4> keys) {
  return {family,
          fallback,
          typeface,
          {keys[0], weight, "normal"},
          {keys[1], "bold", "normal"},
          {keys[2], weight, "italic"},
          {keys[3], "bold", "italic"}};
}

Theme make_theme() {
  // The four families are listed in the order Theme::font expects when it casts a style::Font to
  // an index, so reordering them changes which family each font name gets.
  return {
    .id = "default",
    .font_size = 16,
    .line_height = 1.35,
    .stroke_width = 2,
    .fonts = {{
        family("penvas_draw", "sans-serif", "Shantell Sans Informal", "normal",
               {"penvas_draw", "penvas_draw_bold", "penvas_draw_italic",
                "penvas_draw_italic_bold"}),
        family("penvas_sans", "sans-serif", "IBM Plex Sans", "500",
               {"penvas_sans", "penvas_sans_bold", "penvas_sans_italic",
                "penvas_sans_italic_bold"}),
        family("penvas_serif", "serif", "IBM Plex Serif", "500",
               {"penvas_serif", "penvas_serif_bold", "penvas_serif_italic",
                "penvas_serif_italic_bold"}),
        family("penvas_mono", "monospace", "IBM Plex Mono", "500",
               {"penvas_mono", "penvas_mono_bold", "penvas_mono_italic",
                "penvas_mono_italic_bold"}),
    }},
    .light = &light_palette(),
    .dark = &dark_palette(),
  };
}

// size must be one of the four style::Size values, as each table has exactly four entries.
double multiplier(const std::array<double, 4>& table, style::Size size) noexcept {
  return table[static_cast<std::size_t>(size)];
}

// For example, text_font_size at the second size is 16 × 1.5 = 24, highlighter_width there is 24 ×
// 1.12 = 26.88, and stroke_width at the last size is 2 × 5 = 10.
constexpr std::array<double, 4> stroke_multipliers{1, 1.75, 2.5, 5};
constexpr std::array<double, 4> text_multipliers{1.125, 1.5, 2.25, 2.75};
constexpr std::array<double, 4> label_multipliers{1.125, 1.375, 1.625, 2};
constexpr std::array<double, 4> arrow_label_multipliers{1.125, 1.25, 1.5, 1.75};
constexpr std::array<double, 4> min_label_widths{12, 14, 16, 20};
// The highlighter is as wide as a text line of the same size, a little more.
constexpr double highlighter_factor = 1.12;

}  // namespace

// With the family "penvas_sans" and fallback "sans-serif" this yields 'penvas_sans', sans-serif.
std::string Theme::css_font_family(style::Font which) const {
  const auto& f = font(which);
  std::string css{"'"};
  css += f.family;
  css += "', ";
  css += f.fallback;
  return css;
}

const Theme& default_theme() noexcept {
  // Built on first use so other static initialisers may ask for it.
  static const Theme theme = make_theme();
  return theme;
}

double stroke_width(const Theme& t, style::Size size) noexcept {
  return t.stroke_width * multiplier(stroke_multipliers, size);
}
double text_font_size(const Theme& t, style::Size size) noexcept {
  return t.font_size * multiplier(text_multipliers, size);
}
double label_font_size(const Theme& t, style::Size size) noexcept {
  return t.font_size * multiplier(label_multipliers, size);
}
double arrow_label_font_size(const Theme& t, style::Size size) noexcept {
  return t.font_size * multiplier(arrow_label_multipliers, size);
}
double highlighter_width(const Theme& t, style::Size size) noexcept {
  return text_font_size(t, size) * highlighter_factor;
}
double min_label_width(style::Size size) noexcept { return multiplier(min_label_widths, size); }

}  // namespace penvas
