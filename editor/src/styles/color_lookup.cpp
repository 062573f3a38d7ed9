/*
 * Turns colour names and fill styles into paint strings from a palette. variant_of picks one field
 * of a palette entry, and lookup_color finds the entry by name or by style::Color. The fill,
 * stroke, fallback and highlight helpers each fix which variant to ask for.
 */
#include "styles/color_lookup.hpp"

namespace penvas {

std::string_view variant_of(const ColorVariants& v, ColorVariant variant) noexcept {
  switch (variant) {
    case ColorVariant::solid: return v.solid;
    case ColorVariant::fill: return v.fill;
    case ColorVariant::lined_fill: return v.lined_fill;
    case ColorVariant::semi: return v.semi;
    case ColorVariant::pattern: return v.pattern;
    case ColorVariant::highlight_srgb: return v.highlight_srgb;
    case ColorVariant::highlight_p3: return v.highlight_p3;
    case ColorVariant::frame_stroke: return v.frame_stroke;
    case ColorVariant::frame_fill: return v.frame_fill;
    case ColorVariant::frame_heading_stroke: return v.frame_heading_stroke;
    case ColorVariant::frame_heading_fill: return v.frame_heading_fill;
    case ColorVariant::frame_text: return v.frame_text;
    case ColorVariant::note_fill: return v.note_fill;
    case ColorVariant::note_text: return v.note_text;
  }
  // Reached only for a value outside the enumerators, which then gets the solid variant.
  return v.solid;
}

std::string_view lookup_color(const Palette& palette, std::string_view color_name,
                              ColorVariant variant) noexcept {
  const ColorVariants* entry = palette.find(color_name);
  // An unknown name is returned as given, so the result may view the caller's string and must not
  // outlive it.
  return entry ? variant_of(*entry, variant) : color_name;
}

std::string_view lookup_color(const Palette& palette, style::Color color,
                              ColorVariant variant) noexcept {
  return variant_of(palette.variants(color), variant);
}

std::string_view fill_color(const Palette& palette, style::Fill fill,
                            std::string_view color_name) noexcept {
  switch (fill) {
    case style::Fill::none: return transparent;
    // A semi fill ignores the shape's colour and takes the palette's single solid value; a solid
    // fill asks for the colour's semi variant.
    case style::Fill::semi: return palette.solid;
    case style::Fill::solid: return lookup_color(palette, color_name, ColorVariant::semi);
    case style::Fill::pattern: return lookup_color(palette, color_name, ColorVariant::pattern);
    case style::Fill::fill: return lookup_color(palette, color_name, ColorVariant::fill);
    case style::Fill::lined_fill:
      return lookup_color(palette, color_name, ColorVariant::lined_fill);
  }
  return transparent;
}

std::string_view pattern_fill_fallback_color(const Palette& palette,
                                             std::string_view color_name) noexcept {
  // The same semi variant that a solid fill uses.
  return lookup_color(palette, color_name, ColorVariant::semi);
}

std::string_view stroke_color(const Palette& palette, std::string_view color_name) noexcept {
  return lookup_color(palette, color_name, ColorVariant::solid);
}

std::string_view highlight_color(const Palette& palette, std::string_view color_name,
                                 bool display_p3) noexcept {
  // Picks the P3 or the sRGB highlight variant; an unknown name still passes through unchanged.
  return lookup_color(palette, color_name,
                      display_p3 ? ColorVariant::highlight_p3 : ColorVariant::highlight_srgb);
}

}  // namespace penvas
