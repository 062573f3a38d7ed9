/*
 * Sizes, places and renders a geometric shape's text label. The font, size and line height come
 * from the shape's font and size props, falling back to draw and m. The measure request, the
 * padded measured size, the label box and the markup all build on that font. The box is worked out
 * in unscaled units and multiplied by `props.scale`. The markup divides that scale back out, lays
 * the text out unscaled, and scales the whole group.
 */
#include "shapes/geo/geo_label.hpp"

#include "shapes/label_text.hpp"
#include "text/svg_text.hpp"
#include "styles/style_values.hpp"
#include "text/rich_text.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Matched by prefix, so any value that begins with middle or end maps. Anything else is left.
std::string_view css_align(std::string_view align) {
  if (align.starts_with("middle")) return "center";
  if (align.starts_with("end")) return "right";
  return "left";
}

// Matched exactly, unlike `css_align`. Any other value centres.
std::string_view flex_align(std::string_view align) {
  if (align == "start") return "flex-start";
  if (align == "end") return "flex-end";
  return "center";
}

}  // namespace

GeoLabelFont geo_label_font(const GeoProps& props) {
  const Theme& theme = default_theme();
  const style::Font font = style::parse<style::Font>(props.font).value_or(style::Font::draw);
  const style::Size size = style::parse<style::Size>(props.size).value_or(style::Size::m);
  return {&theme.font(font), theme.css_font_family(font), label_font_size(theme, size), theme.line_height,
          min_label_width(size)};
}

TextMeasureRequest geo_label_measure_request(const GeoProps& props, double width) {
  const GeoLabelFont font = geo_label_font(props);
  // The stroke width for the size is added to the minimum width before it is rounded up.
  const double extra_padding = stroke_width(default_theme(), style::parse<style::Size>(props.size).value_or(style::Size::m));
  TextMeasureRequest request;
  request.html = rich_text_to_markup(props.richText.value);
  request.font_family = std::string(font.family->family);
  request.font_size = font.size;
  request.line_height = font.line_height;
  request.font_weight = std::string(font.family->normal.weight);
  request.padding = "0px";
  // The text may wrap at the wider of two widths: the minimum width plus stroke, or the shape's
  // width less padding on both sides, each rounded up.
  request.max_width = std::max(std::ceil(font.min_width + extra_padding), std::ceil(width - 2 * kLabelPadding));
  return request;
}

MeasuredSize geo_label_size_from(const GeoProps& props, MeasuredSize measured) {
  // Label text with no content gets a default-constructed size.
  if (!has_label_text(props.richText)) return {};
  const GeoLabelFont font = geo_label_font(props);
  // The label is at least the minimum width and one line tall, with padding added around it.
  return {std::max(font.min_width, measured.w) + 2 * kLabelPadding,
          std::max(font.size * font.line_height, measured.h) + 2 * kLabelPadding};
}

LabelBox geo_label_box(const GeoProps& props, MeasuredSize label) {
  // s and c are the shape's width and its height plus growY, both taken out of scale.
  const double s = props.w / props.scale;
  const double c = (props.h + props.growY) / props.scale;
  const GeoLabelFont font = geo_label_font(props);
  // The width is the largest of the label, min(100, s/2), and s less the edge margin (at least 1),
  // but never more than s. So a short label still spans most of a wide shape.
  const double w = std::min(s, std::max({label.w, std::min(100.0, s / 2), std::max(1.0, s - kLabelEdgeMargin)}));
  const double h = std::min(c, std::max({label.h, std::min(font.size * font.line_height + 2 * kLabelPadding, c / 2),
                                         std::max(1.0, c - kLabelEdgeMargin)}));
  // Start places the label at 0, end places it at room minus size, and any other value centres it.
  const auto place = [](std::string_view align, double room, double size) {
    if (align.starts_with("start")) return 0.0;
    if (align.starts_with("end")) return room - size;
    return (room - size) / 2;
  };
  const double k = props.scale;
  return {place(props.align, s, w) * k, place(props.verticalAlign, c, h) * k, w * k, h * k};
}

std::string geo_label_markup(const GeoProps& props, const LabelBox& box, std::string_view color,
                             std::string_view outline_color, double outline_width, bool dark_mode) {
  const GeoLabelFont font = geo_label_font(props);
  RichTextMarkupOptions options;
  options.mono_family = default_theme().css_font_family(style::Font::mono);
  // The highlight colour depends only on dark mode.
  options.highlight_color = dark_mode ? "#d1b500" : "#fddd00";
  // Laid out unscaled, then scaled as a whole like the outline.
  const double w = box.w / props.scale;
  const double h = box.h / props.scale;
  std::string out = "<g transform=\"translate(";
  append_svg_number(out, box.x);
  out += ',';
  append_svg_number(out, box.y);
  out += ") scale(";
  append_svg_number(out, props.scale);
  out += ")\"><foreignObject x=\"0\" y=\"0\" width=\"";
  append_svg_number(out, w);
  out += "\" height=\"";
  append_svg_number(out, h);
  // Text that runs past the box is clipped by the hidden overflow.
  out += "\" style=\"overflow:hidden\"><div xmlns=\"http://www.w3.org/1999/xhtml\" style=\"";
  out += "box-sizing:border-box;margin:0;padding:";
  append_css_px(out, kLabelPadding);
  out += ";width:";
  append_css_px(out, w);
  out += ";height:";
  append_css_px(out, h);
  // A column flexbox turns the vertical alignment into `justify-content`.
  out += ";display:flex;flex-direction:column;justify-content:";
  out += flex_align(props.verticalAlign);
  out += ";font-family:";
  out += font.css_family;
  out += ";font-size:";
  append_css_px(out, font.size);
  out += ";line-height:";
  append_svg_number(out, font.line_height);
  out += ";font-weight:";
  out += font.family->normal.weight;
  out += ";font-style:normal;font-variant:normal;color:";
  out += color;
  out += ";text-align:";
  out += css_align(props.align);
  out += ";white-space:pre-wrap;overflow-wrap:break-word;word-break:normal;";
  // Any text outline is added to the same inline style, before the tag closes.
  append_text_outline(out, outline_width, outline_color);
  out += "\">";
  out += rich_text_to_markup(props.richText.value, options);
  out += "</div></foreignObject></g>";
  return out;
}

}  // namespace penvas
