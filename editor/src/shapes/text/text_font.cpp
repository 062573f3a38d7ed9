/*
 * Turns a text shape's style props into font settings taken from the default theme, and into the
 * foreignObject and XHTML markup that draws the text. text_font resolves the family, CSS family,
 * pixel size and line height. text_font_faces lists the face keys that the rich text's marks need.
 * text_box_markup combines the font with a TextBoxStyle, the context's palette and the rich text's
 * markup into one string.
 */
#include "shapes/text/text_font.hpp"

#include "text/svg_text.hpp"
#include "styles/style_values.hpp"
#include "text/rich_text.hpp"

#include <cmath>

namespace penvas {

TextFont text_font(const TextProps& props) {
  const Theme& theme = default_theme();
  const style::Font font = style::parse<style::Font>(props.font).value_or(style::Font::draw);
  const style::Size size = style::parse<style::Size>(props.size).value_or(style::Size::m);
  // The initializer follows TextFont's field order: the family entry, its CSS family string, the
  // pixel size for the size style and the theme's line-height multiple.
  return {&theme.font(font), theme.css_font_family(font), text_font_size(theme, size), theme.line_height};
}

const Palette& text_palette(const SvgRenderContext& context) {
  // Dark mode chooses the dark palette and everything else the light one; text_box_markup uses it
  // for the outline colour, and the text shape uses it to look up the text colour.
  return default_theme().palette(context.dark_mode ? ColorMode::dark : ColorMode::light);
}

std::vector<std::string> text_font_faces(const TextProps& props) {
  const Theme& theme = default_theme();
  const style::Font font = style::parse<style::Font>(props.font).value_or(style::Font::draw);
  const FontFamily& family = theme.font(font);
  const FontFamily& mono = theme.font(style::Font::mono);
  const RichTextFaces used = rich_text_faces(props.richText.value);
  // The family's normal face is always first, so the list is never empty.
  std::vector<std::string> keys{std::string(family.normal.key)};
  // add skips faces that aren't used and keys already listed. At most eight keys can exist, one
  // normal plus seven optional, so a linear scan is enough; for the mono family with mono text,
  // mono.normal has the same key as the first entry and is not added again.
  const auto add = [&](bool wanted, const FontFace& face) {
    if (!wanted) return;
    for (const auto& key : keys) {
      if (key == face.key) return;
    }
    keys.emplace_back(face.key);
  };
  add(used.bold, family.bold);
  add(used.italic, family.italic);
  add(used.bold_italic, family.bold_italic);
  add(used.mono, mono.normal);
  add(used.mono_bold, mono.bold);
  add(used.mono_italic, mono.italic);
  add(used.mono_bold_italic, mono.bold_italic);
  return keys;
}

namespace {

// Maps the shape's alignment names to CSS text-align; "start" and any unknown value give "left".
std::string_view css_align(std::string_view align) {
  if (align == "middle") return "center";
  if (align == "end") return "right";
  return "left";
}

}  // namespace

std::string text_box_markup(const TextProps& props, const TextBoxStyle& style, const SvgRenderContext& context) {
  const TextFont font = text_font(props);
  const Palette& palette = text_palette(context);
  // Rounds up to whole pixels so the box is never smaller than the measured size, e.g. a width of
  // 120.3 becomes 121.
  const double w = std::ceil(style.width);
  const double h = std::ceil(style.height);
  RichTextMarkupOptions options;
  options.mono_family = default_theme().css_font_family(style::Font::mono);
  // The highlight colour depends on dark mode, like the palette.
  options.highlight_color = context.dark_mode ? "#d1b500" : "#fddd00";

  // The box sits at the shape's local origin, and overflow:visible lets the outline shadows draw
  // past its edges.
  std::string out = "<foreignObject x=\"0\" y=\"0\" width=\"";
  append_svg_number(out, w);
  out += "\" height=\"";
  append_svg_number(out, h);
  out += "\" style=\"overflow:visible\"><div xmlns=\"http://www.w3.org/1999/xhtml\" style=\"";
  out += "box-sizing:border-box;margin:0;padding:0;width:";
  append_css_px(out, w);
  out += ";height:";
  append_css_px(out, h);
  // A flex column with justify-content:center centres the text vertically inside the fixed height.
  out += ";display:flex;flex-direction:column;justify-content:center;font-family:";
  out += font.css_family;
  out += ";font-size:";
  append_css_px(out, font.size);
  out += ";line-height:";
  // Written without a unit, so the CSS line-height is a multiple of the font size.
  append_svg_number(out, font.line_height);
  out += ";font-weight:";
  out += font.family->normal.weight;
  out += ";font-style:normal;font-variant:normal;color:";
  out += style.color;
  out += ";text-align:";
  out += css_align(style.align);
  out += ";white-space:pre-wrap;overflow-wrap:break-word;word-break:normal;";
  // The outline is drawn in the palette's background colour, with the offset given by
  // style.outline_width.
  append_text_outline(out, style.outline_width, palette.background);
  out += "\">";
  out += rich_text_to_markup(props.richText.value, options);
  out += "</div></foreignObject>";
  return out;
}

}  // namespace penvas
