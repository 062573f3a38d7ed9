/*
 * Sizing, placing and drawing an arrow's label. layout_label measures the text and narrows it to
 * fit the body. It then pads the box and works out the range of body fractions its centre may
 * take, keeping it clear of heads and bound ends. arrow_label_box puts the box at labelPosition,
 * clamped into that range, by walking the body's polyline with point_along. arrow_label_markup
 * draws the text shape's markup scaled into the box.
 */
#include "shapes/arrow/arrow_label.hpp"

#include "shapes/arrow/outline_math.hpp"

#include "shapes/label_text.hpp"
#include "text/svg_text.hpp"
#include "shapes/text/text_font.hpp"
#include "styles/theme.hpp"
#include "text/rich_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

namespace {

constexpr double kPadding = 4.25;
constexpr double kLineHeight = 1.35;

// Room kept clear at an end with a head or a binding: 20, 23, 26 and 56
// units for s, m, l and xl.
double end_zone(const ArrowProps& props) {
  // The zone grows by 2 for each unit of stroke width above 2, and gains an extra 20 from width 10
  // up, all times the arrow's scale.
  const double w = arrow_stroke_width(props);
  const double ws = 2;
  const double wxl = 10;
  return (20 + (w - ws) * 2 + (w >= wxl ? 20 : 0)) * props.scale;
}

double polyline_length(const std::vector<Vec2>& pts) {
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += distance(pts[i - 1], pts[i]);
  return total;
}

// With no label text, a single "i" is measured, so an empty label still gets a one-line size.
MeasuredSize measure(ArrowWorld& world, const ArrowProps& props, std::optional<double> max_width) {
  const FontFamily& family = default_theme().font(style::parse<style::Font>(props.font).value_or(style::Font::draw));
  TextMeasureRequest request;
  request.html = has_label_text(props.richText) ? rich_text_to_markup(props.richText.value) : std::string("i");
  request.font_family = std::string(family.family);
  request.font_size = arrow_label_font_size(props.size) * props.scale;
  request.line_height = kLineHeight;
  request.font_weight = std::string(family.normal.weight);
  request.padding = "0px";
  request.max_width = max_width;
  return world.measure_text(request);
}

}  // namespace

double arrow_label_font_size(const std::string& size) {
  return arrow_label_font_size(default_theme(), style::parse<style::Size>(size).value_or(style::Size::m));
}

// Walks the legs until their summed length reaches fraction × total, then interpolates within that
// leg. Zero-length legs are skipped, and round-off past the last leg returns the last point. E.g.
// legs of 30 and 10 at fraction 0.5 give a target of 20, two-thirds along the first leg.
Vec2 point_along(const std::vector<Vec2>& pts, double fraction) {
  if (pts.empty()) return {};
  const double target = polyline_length(pts) * std::clamp(fraction, 0.0, 1.0);
  double walked = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double leg = distance(pts[i - 1], pts[i]);
    if (walked + leg >= target && leg > 0) return lerp(pts[i - 1], pts[i], (target - walked) / leg);
    walked += leg;
  }
  return pts.back();
}

// A zero-length body gives 0.5.
double fraction_nearest(const std::vector<Vec2>& pts, Vec2 p) {
  const double total = polyline_length(pts);
  return total <= 0 ? 0.5 : distance_along_nearest(pts, p) / total;
}

namespace {

struct LabelLayout {
  std::vector<Vec2> pts;
  double w = 0;
  double h = 0;
  ArrowLabelRange range;
};

// The label's size for the body and the fractions its centre may take.
LabelLayout layout_label(ArrowWorld& world, const ShapeRecord& arrow, const ArrowBody& body) {
  const ArrowProps& props = arrow_props(arrow);
  LabelLayout out;
  out.pts = body.polyline();
  const Rect2d extent = Rect2d::around(out.pts);
  const double font_size = arrow_label_font_size(props.size) * props.scale;
  MeasuredSize size = measure(world, props, std::nullopt);
  const double room = 64;
  std::optional<double> limit;
  if (extent.w > extent.h) {
    // On a body wider than tall, the limit is the body width less 64, but never under min(text
    // width, 64); e.g. body 200 and text 300 give 136. On other bodies, only text wider than 16
    // font sizes is wrapped, at 16 font sizes.
    limit = std::max(std::min(size.w, room), std::min(extent.w - room, size.w));
  } else if (size.w > 16 * font_size) {
    limit = 16 * font_size;
  }
  // The text is measured again only when the limit actually narrows it, with the width rounded up
  // to whole units.
  if (limit && *limit < size.w) size = measure(world, props, std::ceil(*limit));
  const double pad = 2 * kPadding * props.scale;
  out.w = size.w + pad;
  out.h = size.h + pad;

  // Keep the box off the heads (and off the shapes the ends are bound to):
  // its half extent along the body plus the end zone from each such end.
  const double total = polyline_length(out.pts);
  if (total <= 0) return out;
  const double zone = end_zone(props);
  // Uses the box's larger side, so it keeps clear whichever way the body runs near an end.
  const double half = std::max(out.w, out.h) / 2;
  const bool start_limits = props.arrowheadStart != "none" || world.binding(arrow.id, "start").has_value();
  const bool end_limits = props.arrowheadEnd != "none" || world.binding(arrow.id, "end").has_value();
  // E.g. total 200, zone 20 and half 30 give low 0.25 and high 0.75. When the bounds cross on a
  // short body, the label is pinned at the middle.
  double low = start_limits ? (zone + half) / total : 0;
  double high = end_limits ? 1 - (zone + half) / total : 1;
  if (low > high) low = high = 0.5;
  out.range = {low, high};
  return out;
}

}  // namespace

ArrowLabelRange arrow_label_range(ArrowWorld& world, const ShapeRecord& arrow, const ArrowBody& body) {
  // An invalid body gives the full 0 to 1 range.
  if (!body.valid) return {};
  return layout_label(world, arrow, body).range;
}

double arrow_default_label_position(const ArrowBody& body) {
  if (body.kind == ArrowBody::Kind::elbow && body.route && body.route->handle) {
    return fraction_nearest(body.polyline(), body.route->handle->point);
  }
  return 0.5;
}

std::optional<Rect2d> arrow_label_box(ArrowWorld& world, const ShapeRecord& arrow, const ArrowBody& body) {
  const ArrowProps& props = arrow_props(arrow);
  if (!body.valid || !has_label_text(props.richText)) return std::nullopt;
  const LabelLayout label = layout_label(world, arrow, body);
  // The stored labelPosition is left as it is; only the drawn place is clamped.
  const double fraction = std::clamp(props.labelPosition, label.range.low, label.range.high);
  const Vec2 centre = point_along(label.pts, fraction);
  return Rect2d{centre.x - label.w / 2, centre.y - label.h / 2, label.w, label.h};
}

std::string arrow_label_markup(const ShapeRecord& arrow, const Rect2d& box, const std::string& color,
                               const SvgRenderContext& context) {
  const ArrowProps& props = arrow_props(arrow);
  TextProps text;
  text.font = props.font;
  text.richText = props.richText;
  text.textAlign = "middle";
  const TextFont font = text_font(text);
  // The text shape's sizes differ from the label's: scale its box to the label's.
  const double k = arrow_label_font_size(props.size) * props.scale / font.size;
  const double pad = kPadding * props.scale;
  TextBoxStyle style;
  style.width = (box.w - 2 * pad) / k;
  style.height = (box.h - 2 * pad) / k;
  style.align = "middle";
  style.color = color;
  std::string out = "<g transform=\"translate(" + svg_number(box.x + pad) + " " + svg_number(box.y + pad) +
                    ") scale(" + svg_number(k) + ")\">";
  out += text_box_markup(text, style, context);
  out += "</g>";
  return out;
}

}  // namespace penvas
