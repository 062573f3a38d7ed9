/*
 * Implements the frame shape. Its geometry and clip path are the w × h rectangle. Its name heading
 * is laid out per page rotation and zoom by `heading`, which both `get_screen_label_bounds` and
 * `to_svg` call. `to_svg` draws the box, then redraws the heading in its side-0 layout and turns
 * it onto its side with a group transform, shortening the name to the label's room. Heading text
 * widths come from the host's text measurement and are cached per text on the util.
 */
#include "shapes/frame/frame_util.hpp"

#include "shapes/shape_context.hpp"
#include "geometry/polygon2d.hpp"
#include "shapes/resize_box.hpp"
#include "text/svg_text.hpp"
#include "styles/color_lookup.hpp"
#include "styles/theme.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cctype>

namespace penvas {

namespace {

constexpr double kHeadingFontSize = 12;
constexpr double kHeadingHeight = 24;
constexpr double kHeadingPadding = 6;
constexpr double kHeadingGap = 4;
constexpr double kHeadingOffset = -7;
constexpr double kHeadingMinWidth = 32;
// Caps the 1/zoom factor, so the heading stops growing once zoomed out past about 1/3.5.
constexpr double kMaxHeadingScale = 3.5;
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

const FrameProps& frame_props(const ShapeRecord& shape) { return std::get<FrameProps>(shape.props); }

std::size_t code_point_count(std::string_view text) {
  std::size_t n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx). So "é", which is two bytes,
  // counts as one.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
  return n;
}

// The first `count` code points of `text`.
std::string_view first_code_points(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
      // Cuts at the lead byte of code point number `count`, so a multibyte character is never
      // split. A count of 0 gives the empty text, and a count past the end gives the whole text.
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

// The heading group's placement for each side: the side-0 layout turned so
// that it runs along the side's edge.
std::string side_transform(int side, double w, double h) {
  // Side 1 moves the origin to the bottom-left corner and turns a quarter turn back, so side 0's x
  // axis runs up the left edge. Sides 2 and 3 work the same way from the bottom-right and
  // top-right corners.
  switch (side) {
    case 1: return "translate(0 " + svg_number(h) + ") rotate(-90)";
    case 2: return "translate(" + svg_number(w) + " " + svg_number(h) + ") rotate(180)";
    case 3: return "translate(" + svg_number(w) + " 0) rotate(90)";
    default: return {};
  }
}

}  // namespace

std::string frame_heading_text(const std::string& name) {
  // `all_of` holds on an empty name, so an empty name also counts as blank.
  const bool blank = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
  });
  return blank ? std::string("Frame") : name;
}

double FrameShapeUtil::heading_text_width(ShapeContext& editor, const std::string& text) const {
  if (const auto it = text_widths_.find(text); it != text_widths_.end()) return it->second;
  TextMeasureRequest request;
  // The text is escaped because the request carries markup rather than plain text.
  request.html = escaped(text) + std::string(kZeroWidthSpace);
  request.font_family = "Inter, sans-serif";
  request.font_size = kHeadingFontSize;
  request.line_height = 1;
  request.padding = "0px";
  const double width = editor.host().measure_text(request).w;
  // The whole cache is dropped once it passes 1024 entries, which bounds its size.
  if (text_widths_.size() > 1024) text_widths_.clear();
  text_widths_.emplace(text, width);
  return width;
}

GeometryPtr FrameShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const FrameProps& props = frame_props(shape);
  return std::make_shared<Rectangle2d>(Rect2d{0, 0, props.w, props.h}, false);
}

std::optional<std::vector<Vec2>> FrameShapeUtil::get_clip_path(ShapeContext&, const ShapeRecord& shape) const {
  const FrameProps& props = frame_props(shape);
  return std::vector<Vec2>{{0, 0}, {props.w, 0}, {props.w, props.h}, {0, props.h}};
}

std::optional<std::string> FrameShapeUtil::get_text(const ShapeRecord& shape) const { return frame_props(shape).name; }

FrameHeading FrameShapeUtil::heading(ShapeContext& editor, const ShapeRecord& shape, double page_rotation,
                                     double zoom) const {
  const FrameProps& props = frame_props(shape);
  FrameHeading out;
  const double turn = 2 * std::numbers::pi;
  // `fmod` keeps the sign of its input, so it is applied twice to map any rotation, including a
  // negative one, into [0, 2π).
  const double rotation = std::fmod(std::fmod(page_rotation, turn) + turn, turn);
  // Each side owns a quarter turn centred on its multiple of π/2, which is why π/4 is added. At
  // 100° (1.745 rad), (1.745 + 0.785) · 2/π = 1.61, so the side is 1. At 30° the value is 0.83, so
  // the side is 0.
  out.side = static_cast<int>(std::floor(std::fmod((rotation + std::numbers::pi / 4) * 2 / std::numbers::pi + 4, 4)));
  const double edge = out.side % 2 == 0 ? props.w : props.h;
  out.text = frame_heading_text(props.name);
  // Constant on screen, until far zoomed out where it shrinks with the frame.
  const double k = std::min(1 / zoom, kMaxHeadingScale);
  const double text_width = heading_text_width(editor, out.text);
  // The length is the text plus padding on both ends, at least the minimum width, and at most the
  // edge plus 16 scaled units. At zoom 1, with text 50 wide on a frame 40 wide, 62 is clamped to
  // max(32, 56) = 56.
  const double length = std::clamp(text_width * k + kHeadingPadding * 2 * k, kHeadingMinWidth * k,
                                   std::max(kHeadingMinWidth * k, edge + 16 * k));
  const double thickness = kHeadingHeight * k;
  const double gap = kHeadingGap * k;
  const double m = kHeadingOffset * k;
  switch (out.side) {
    // For sides 1 and 3 the label is upright, so length is its height. Each side mirrors side 0:
    // side 0 is counted from the top-left, side 1 from the bottom-left, side 2 from the
    // bottom-right and side 3 from the top-right.
    case 1: out.label = {-(thickness + gap), props.h - (m + length), thickness, length}; break;
    case 2: out.label = {props.w - (m + length), props.h + gap, length, thickness}; break;
    case 3: out.label = {props.w + gap, m, thickness, length}; break;
    default: out.label = {m, -(thickness + gap), length, thickness}; break;
  }
  return out;
}

std::optional<ShapeRecord> FrameShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const {
  if (!std::holds_alternative<FrameProps>(initial.props)) return std::nullopt;
  const FrameProps& props = frame_props(initial);
  return resized_by_box<FrameProps>(initial, info, props.w, props.h);
}

std::optional<ShapeSvg> FrameShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const {
  if (!std::holds_alternative<FrameProps>(shape.props)) return std::nullopt;
  const FrameProps& props = frame_props(shape);
  const Palette& palette = default_theme().palette(context.dark_mode ? ColorMode::dark : ColorMode::light);
  // Frames are drawn in the neutral colours whatever their colour prop says.
  const std::string_view fill = lookup_color(palette, "black", ColorVariant::frame_fill);
  const std::string_view stroke = lookup_color(palette, "black", ColorVariant::frame_stroke);
  const std::string_view text_color = lookup_color(palette, "black", ColorVariant::frame_text);
  // Export lays the heading out at page scale rather than at the view's zoom.
  const double zoom = context.for_export ? 1 : context.zoom;

  std::string out = "<rect width=\"";
  append_svg_number(out, props.w);
  out += "\" height=\"";
  append_svg_number(out, props.h);
  out += "\" fill=\"";
  out += fill;
  out += "\" stroke=\"";
  out += stroke;
  out += "\" stroke-width=\"";
  // A stroke width of 1/zoom keeps the border one screen unit thick.
  append_svg_number(out, 1 / zoom);
  out += "\"/>";

  const double page_rotation = editor.get_shape_page_rotation(shape.id);
  const FrameHeading head = heading(editor, shape, page_rotation, zoom);
  const double k = std::min(1 / zoom, kMaxHeadingScale);
  // The label in side-0 layout; the group turns it onto its side.
  const double length = head.side % 2 == 0 ? head.label.w : head.label.h;
  const double thickness = kHeadingHeight * k;
  const double x = kHeadingOffset * k;
  const double y = -(thickness + kHeadingGap * k);

  // Cut a long name with an ellipsis, in proportion to its measured width.
  std::string text = head.text;
  // This is the room at 12 px, before scaling, once the padding is taken off. It is smaller than
  // the text width when `heading` clamped the length to the edge.
  const double text_room = length / k - kHeadingPadding * 2;
  const double text_width = heading_text_width(editor, head.text);
  // The room is the measured width put through the heading's own sums; at
  // an uneven zoom they round a hair short of it, which is no reason to cut.
  constexpr double kFitTolerance = 0.01;
  // The check `text_width > 0` guards the division below.
  if (text_width - text_room > kFitTolerance && text_width > 0) {
    const auto count = code_point_count(text);
    // Keeps the share of code points that fits, less one for the ellipsis. With 20 code points, a
    // width of 100 and room of 60: floor(12) − 1 = 11 points, plus "…".
    const auto keep = static_cast<std::size_t>(
        std::max(0.0, std::floor(static_cast<double>(count) * text_room / text_width) - 1));
    text = std::string(first_code_points(text, keep)) + std::string(kEllipsis);
  }

  out += "<g class=\"penvas-frame-heading\"";
  // Side 0 is already in place, so its group gets no transform.
  if (const auto transform = side_transform(head.side, props.w, props.h); !transform.empty()) {
    out += " transform=\"" + transform + "\"";
  }
  out += "><rect x=\"";
  append_svg_number(out, x);
  out += "\" y=\"";
  append_svg_number(out, y);
  out += "\" width=\"";
  append_svg_number(out, length);
  out += "\" height=\"";
  append_svg_number(out, thickness);
  out += "\" rx=\"";
  append_svg_number(out, 4 * k);
  out += "\" fill=\"";
  out += palette.negative_space;
  out += "\" stroke=\"";
  out += palette.negative_space;
  out += "\" stroke-width=\"";
  append_svg_number(out, k);
  out += "\"/><text x=\"";
  append_svg_number(out, x + kHeadingPadding * k);
  out += "\" y=\"";
  // Half the thickness together with a central dominant baseline centres the text vertically in
  // the label.
  append_svg_number(out, y + thickness / 2);
  out += "\" dominant-baseline=\"central\" font-size=\"";
  append_svg_number(out, kHeadingFontSize * k);
  // On screen the text uses the same family it was measured in. Export names a different family.
  out += context.for_export ? "\" font-family=\"Arial, sans-serif" : "\" font-family=\"Inter, sans-serif";
  out += "\" fill=\"";
  out += text_color;
  out += "\">";
  append_escaped(out, text);
  out += "</text></g>";

  ShapeSvg svg;
  svg.markup = std::move(out);
  return svg;
}

std::optional<Box> FrameShapeUtil::get_screen_label_bounds(ShapeContext& editor, const ShapeRecord& shape,
                                                           double zoom) const {
  const double rotation = editor.get_shape_page_rotation(shape.id);
  // Uses the frame's page rotation, so the press area lands on the same side the heading is drawn
  // on.
  return heading(editor, shape, rotation, zoom).label;
}

}  // namespace penvas
