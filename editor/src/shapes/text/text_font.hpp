#pragma once

// How a text shape's props turn into type: family, size, line height, the
// font faces it needs, and the XHTML box that both the canvas and exports
// draw inside a foreignObject.

#include "shapes/shape_util.hpp"
#include "store/shape_props.hpp"
#include "styles/palette.hpp"
#include "styles/theme.hpp"

#include <string>
#include <vector>

namespace penvas {

struct TextFont {
  const FontFamily* family = nullptr;
  std::string css_family;  // family then generic fallback
  double size = 0;         // px at scale 1
  double line_height = 0;  // multiple of size
};

// Unknown style names fall back to the defaults ("draw", "m").
[[nodiscard]] TextFont text_font(const TextProps& props);

[[nodiscard]] const Palette& text_palette(const SvgRenderContext& context);

// The face keys of the text's family plus those its marks and headings need.
[[nodiscard]] std::vector<std::string> text_font_faces(const TextProps& props);

struct TextBoxStyle {
  double width = 0;   // unscaled
  double height = 0;  // unscaled
  std::string align = "start";
  std::string color;
  double outline_width = 1;  // offset of the legibility outline's shadows
};

// <foreignObject> of the unscaled box holding the text, vertically centred.
[[nodiscard]] std::string text_box_markup(const TextProps& props, const TextBoxStyle& style,
                                          const SvgRenderContext& context);

}  // namespace penvas
