/*
 * Checks the colour palettes and the default theme against fixed expected strings and numbers. It
 * covers colour lookups by mode, name and variant, the rules that turn a fill style into a palette
 * colour, the global colours of each mode, and the stroke widths and font sizes for each size. The
 * table-driven tests loop under SCOPED_TRACE, so a failing row names its colour, fill or size.
 * Palettes are reached both through default_theme().palette(mode) and directly through
 * light_palette() and dark_palette().
 */
#include "styles/color_lookup.hpp"
#include "styles/palette.hpp"
#include "styles/theme.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

using style::Color;
using style::Fill;

// Each row gives a mode, a palette colour name or a raw colour value, a variant, and the exact
// string lookup_color must return. Strings are compared exactly, so the mixed case of rows such as
// white solid "#FFFFFF" is part of what is expected.
TEST(StylePalette, ColorLookupInBothModes) {
  struct Case {
    ColorMode mode;
    std::string_view name;
    ColorVariant variant;
    std::string_view expected;
  };
  // Most variants give hex strings, but the highlight_p3 rows expect a CSS color(display-p3 ...)
  // string instead.
  const Case cases[] = {
      {ColorMode::light, "black", ColorVariant::solid, "#1d1d1d"},
      {ColorMode::light, "orange", ColorVariant::solid, "#e16919"},
      {ColorMode::light, "light-violet", ColorVariant::lined_fill, "#e9abf7"},
      {ColorMode::light, "blue", ColorVariant::semi, "#dce1f8"},
      {ColorMode::light, "green", ColorVariant::pattern, "#39a785"},
      {ColorMode::light, "yellow", ColorVariant::highlight_srgb, "#fddd00"},
      {ColorMode::light, "red", ColorVariant::highlight_p3, "color(display-p3 0.9992 0.4376 0.45)"},
      {ColorMode::light, "white", ColorVariant::solid, "#FFFFFF"},
      {ColorMode::light, "black", ColorVariant::frame_stroke, "#717171"},
      {ColorMode::light, "black", ColorVariant::frame_fill, "#ffffff"},
      {ColorMode::light, "black", ColorVariant::frame_text, "#000000"},
      {ColorMode::light, "grey", ColorVariant::frame_heading_fill, "#fbfcfc"},
      {ColorMode::light, "light-red", ColorVariant::note_fill, "#F7A5A1"},
      {ColorMode::dark, "black", ColorVariant::solid, "#f2f2f2"},
      {ColorMode::dark, "orange", ColorVariant::solid, "#f76707"},
      {ColorMode::dark, "blue", ColorVariant::lined_fill, "#3c5cdd"},
      {ColorMode::dark, "light-green", ColorVariant::semi, "#2a3830"},
      {ColorMode::dark, "violet", ColorVariant::highlight_p3,
       "color(display-p3 0.5651 0.0079 0.8986)"},
      {ColorMode::dark, "black", ColorVariant::frame_fill, "#0c0c0c"},
      {ColorMode::dark, "black", ColorVariant::frame_stroke, "#5c5c5c"},
      {ColorMode::dark, "black", ColorVariant::frame_text, "#f2f2f2"},
      {ColorMode::dark, "light-blue", ColorVariant::frame_heading_fill, "#142839"},
      {ColorMode::dark, "white", ColorVariant::note_fill, "#eaeaea"},
      {ColorMode::dark, "white", ColorVariant::note_text, "#1d1d1d"},
      // Names the palette does not know pass through as plain colour values.
      {ColorMode::light, "#123456", ColorVariant::solid, "#123456"},
      {ColorMode::dark, "rebeccapurple", ColorVariant::fill, "rebeccapurple"},
  };
  const Theme& theme = default_theme();
  for (const auto& c : cases) {
    // The trace names the colour and mode, so a failing row can be told apart from the others in
    // the same loop.
    SCOPED_TRACE(std::string(c.name) + " " + std::string(to_string(c.mode)));
    // lookup_color takes a palette rather than a mode; the mode only picks which palette the theme
    // hands over.
    EXPECT_EQ(lookup_color(theme.palette(c.mode), c.name, c.variant), c.expected);
  }
  // lookup_color also takes a Color enum value in place of a name string.
  EXPECT_EQ(lookup_color(light_palette(), Color::light_blue, ColorVariant::fill), "#4ba1f1");
}

TEST(StylePalette, EveryColorHasEveryVariantInBothModes) {
  for (const Palette* palette : {&light_palette(), &dark_palette()}) {
    for (const auto& variants : palette->colors) {
      // The loop treats ColorVariant as consecutive integers from 0 through note_text, so a
      // variant placed after note_text would not be checked here.
      for (int v = 0; v <= static_cast<int>(ColorVariant::note_text); ++v) {
        const auto value = variant_of(variants, static_cast<ColorVariant>(v));
        // An empty variant fails because it starts with neither prefix; the value is streamed so
        // the failure shows it.
        EXPECT_TRUE(value.starts_with("#") || value.starts_with("color(display-p3 "))
            << value;
      }
    }
  }
}

// Each row gives the mode, the fill style, the colour name and what fill_color must return.
// Fill::none gives "transparent" whatever the colour, and a raw hex colour passes through
// unchanged, as it does with lookup_color.
TEST(StylePalette, FillAndStrokeRules) {
  struct Case {
    ColorMode mode;
    Fill fill;
    std::string_view color;
    std::string_view expected;
  };
  const Case cases[] = {
      {ColorMode::light, Fill::none, "red", "transparent"},
      // "semi" is the global near-white/near-black, not a tint of the colour.
      {ColorMode::light, Fill::semi, "red", "#fcfffe"},
      {ColorMode::dark, Fill::semi, "red", "#010403"},
      {ColorMode::light, Fill::solid, "red", "#f4dadb"},
      {ColorMode::dark, Fill::solid, "blue", "#262d40"},
      {ColorMode::light, Fill::pattern, "orange", "#f78438"},
      {ColorMode::light, Fill::fill, "violet", "#ae3ec9"},
      {ColorMode::dark, Fill::lined_fill, "green", "#087856"},
      {ColorMode::light, Fill::fill, "#abcdef", "#abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(style::to_string(c.fill)) + " " + std::string(c.color));
    EXPECT_EQ(fill_color(default_theme().palette(c.mode), c.fill, c.color), c.expected);
  }
  // The pattern fallback for orange is a different string from the Fill::pattern result for orange
  // above (#f78438).
  EXPECT_EQ(pattern_fill_fallback_color(light_palette(), "orange"), "#f8e2d4");
  // The stroke colour equals the solid variant in each mode: orange solid is #e16919 in light and
  // #f76707 in dark in the lookup rows above.
  EXPECT_EQ(stroke_color(light_palette(), "orange"), "#e16919");
  EXPECT_EQ(stroke_color(dark_palette(), "orange"), "#f76707");
  // The boolean picks the display-p3 form; false gives the sRGB hex. For black this is #fddd00,
  // the same string as the yellow highlight_srgb row above.
  EXPECT_EQ(highlight_color(light_palette(), "black", false), "#fddd00");
  EXPECT_EQ(highlight_color(light_palette(), "black", true),
            "color(display-p3 0.972 0.8205 0.05)");
}

// The global colours use several CSS notations (hex, hsl, rgb, hsla) and are compared as exact
// strings, so rewriting one in another notation fails here.
TEST(StylePalette, GlobalsDifferByMode) {
  EXPECT_EQ(light_palette().background, "#f9fafb");
  EXPECT_EQ(dark_palette().background, "hsl(240, 5%, 6.5%)");
  EXPECT_EQ(light_palette().text, "#000000");
  EXPECT_EQ(light_palette().note_border, "rgb(144, 144, 144)");
  EXPECT_EQ(dark_palette().note_border, "rgb(20, 20, 20)");
  EXPECT_EQ(dark_palette().selection_fill, "hsla(209, 100%, 57%, 0.2)");
}

// In every row the highlighter width is 1.12 times the text font size, for example 18 × 1.12 =
// 20.16 and 44 × 1.12 = 49.28.
TEST(StyleTheme, SizesScaleTheBaseValues) {
  const Theme& theme = default_theme();
  using style::Size;
  struct Case {
    Size size;
    double stroke, text, label, arrow_label, highlighter, min_label;
  };
  const Case cases[] = {
      {Size::s, 2, 18, 18, 18, 20.16, 12},
      {Size::m, 3.5, 24, 22, 20, 26.88, 14},
      {Size::l, 5, 36, 26, 24, 40.32, 16},
      {Size::xl, 10, 44, 32, 28, 49.28, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(style::to_string(c.size));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so products such as 20.16 need not be
    // exact in binary.
    EXPECT_DOUBLE_EQ(stroke_width(theme, c.size), c.stroke);
    EXPECT_DOUBLE_EQ(text_font_size(theme, c.size), c.text);
    EXPECT_DOUBLE_EQ(label_font_size(theme, c.size), c.label);
    EXPECT_DOUBLE_EQ(arrow_label_font_size(theme, c.size), c.arrow_label);
    EXPECT_DOUBLE_EQ(highlighter_width(theme, c.size), c.highlighter);
    // min_label_width is the only size helper here that takes no theme.
    EXPECT_DOUBLE_EQ(min_label_width(c.size), c.min_label);
  }
  // Besides sizes, the default theme's id, line height, a font face key and a CSS font-family
  // string are pinned.
  EXPECT_EQ(theme.id, "default");
  EXPECT_DOUBLE_EQ(theme.line_height, 1.35);
  EXPECT_EQ(theme.font(style::Font::mono).bold_italic.key, "penvas_mono_italic_bold");
  EXPECT_EQ(theme.css_font_family(style::Font::serif), "'penvas_serif', serif");
}

}  // namespace
}  // namespace penvas
