/*
 * Draws highlighter strokes and supplies their geometry, interpolation and resizing. Ink points
 * are decoded from the props and sampled with the highlighter stroke preset. The same figure is
 * drawn twice at different opacities: once as the shape's markup and once as its background
 * underlay. Geometry and the indicator take their width from stroke_width(), which always uses the
 * light palette of the default theme. workspace_ is shared scratch space for each stroke
 * computation.
 */
#include "shapes/highlight/highlight_util.hpp"

#include "geometry/capped_outline.hpp"
#include "geometry/circle2d.hpp"
#include "geometry/path_text.hpp"
#include "geometry/polygon2d.hpp"
#include "geometry/seeded_random.hpp"
#include "geometry/smooth_path.hpp"
#include "geometry/stroke_presets.hpp"
#include "geometry/stroke_samples.hpp"
#include "shapes/draw/encoding.hpp"
#include "shapes/draw/ink_segments.hpp"
#include "shapes/draw/interpolation.hpp"
#include "shapes/highlight/stroke_view.hpp"
#include "text/svg_text.hpp"
#include "styles/color_lookup.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

namespace penvas {

namespace {

const HighlightProps& highlight_props(const ShapeRecord& shape) { return std::get<HighlightProps>(shape.props); }

}  // namespace

bool HighlightShapeUtil::is_dot(const ShapeRecord& shape) {
  const auto* props = std::get_if<HighlightProps>(&shape.props);
  // A dot has exactly one segment whose path size is below 24. Non-highlight records are never
  // dots.
  return props != nullptr && props->segments.size() == 1 && props->segments.front().path.size() < 24;
}

ShapeProps HighlightShapeUtil::get_interpolated_props(const ShapeRecord& from, const ShapeRecord& to,
                                                      double t) const {
  const auto* a = std::get_if<HighlightProps>(&from.props);
  const auto* b = std::get_if<HighlightProps>(&to.props);
  // Mixing two records of different kinds falls back to the base class.
  if (a == nullptr || b == nullptr) return ShapeUtil::get_interpolated_props(from, to, t);
  const DrawProps mixed = interpolated_draw_props(draw_view(*a), draw_view(*b), t);
  // Only scale and segments are blended, through the draw interpolation. Every other prop is taken
  // whole from `from` up to t 0.5 and from `to` after it.
  HighlightProps out = t > 0.5 ? *b : *a;
  out.scale = mixed.scale;
  out.segments = mixed.segments;
  return out;
}

DisplayValues HighlightShapeUtil::get_default_display_values(const ShapeRecord& shape,
                                                             const DisplayContext& context) const {
  const HighlightProps& props = highlight_props(shape);
  const style::Size size = style::parse<style::Size>(props.size).value_or(style::Size::m);
  // Exports and the page's canvas are sRGB; the wide-gamut variant would be
  // clipped to a duller colour there.
  return DisplayValues{
      {display_key::stroke_color, std::string(highlight_color(context.palette(), props.color, false))},
      {display_key::stroke_width, highlighter_width(context.theme, size)},
      {"underlayOpacity", kUnderlayOpacity},
      {"overlayOpacity", kOverlayOpacity},
  };
}

double HighlightShapeUtil::stroke_width(const ShapeRecord& shape) const {
  // Always uses the light mode of the default theme, so hit shapes and indicators do not change
  // with dark mode. The width falls back to 26.88 and is multiplied by the scale.
  const DisplayValues values = display_values(shape, DisplayContext{default_theme(), ColorMode::light});
  return values.number_or(display_key::stroke_width, 26.88) * highlight_props(shape).scale;
}

GeometryPtr HighlightShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const double sw = stroke_width(shape);
  const std::vector<InkPoint> points = decoded_ink_points(highlight_props(shape));
  // A single point, or an outline of fewer than three points, becomes a filled circle of half the
  // stroke width at the origin.
  const auto dot = [sw] { return std::make_shared<Circle2d>(Vec2{0, 0}, sw / 2, true); };
  if (points.size() <= 1) return dot();
  const auto outline = stroke_outline(points, stroke_params_for(StrokePreset::highlighter, sw, true), workspace_);
  if (outline.size() < 3) return dot();
  return std::make_shared<Polygon2d>(std::vector<Vec2>(outline.begin(), outline.end()), true);
}

std::optional<ShapeRecord> HighlightShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                         const ResizeInfo& info) const {
  if (!std::holds_alternative<HighlightProps>(initial.props)) return std::nullopt;
  // A zero factor would collapse the points for good; ignore it.
  if (info.scale_x == 0 || info.scale_y == 0) return std::nullopt;
  // Only the position and the scaleX and scaleY factors change. The ink points themselves are left
  // as stored.
  ShapeRecord out = initial;
  out.x = info.new_x;
  out.y = info.new_y;
  HighlightProps& props = std::get<HighlightProps>(out.props);
  props.scaleX *= info.scale_x;
  props.scaleY *= info.scale_y;
  return out;
}

std::optional<std::string> HighlightShapeUtil::figure(const ShapeRecord& shape, const SvgRenderContext& context,
                                                      double opacity) const {
  const HighlightProps& props = highlight_props(shape);
  const std::vector<InkPoint> points = decoded_ink_points(props);
  if (points.empty()) return std::nullopt;
  const DisplayValues values =
      display_values(shape, DisplayContext{default_theme(), context.dark_mode ? ColorMode::dark : ColorMode::light});
  const std::string color(values.text(display_key::stroke_color).value_or("#fddd00"));
  double sw = values.number_or(display_key::stroke_width, 26.88) * props.scale;
  const double zoom = context.for_export ? 1 : context.zoom;
  // Compares the stroke's on-screen width with 1.5 pixels. For example, 26.88 at zoom 0.05 is
  // 1.344, which counts as forced solid.
  const bool forced_solid = sw / zoom < 1.5;
  if (points.size() == 1 && !props.isPen && !forced_solid) {
    // A lone highlighter dot gets extra width seeded by the shape id, so the same shape gets the
    // same width on every render.
    SeededRandom random(shape.id);
    sw += random.next() * sw / 6;
  }
  const auto samples =
      compute_stroke_samples(points, stroke_params_for(StrokePreset::highlighter, sw, ink_ends_exactly(props)), workspace_);
  std::string out;
  // With fewer than two samples, a circle of radius 0.1 is drawn. Its round-capped stroke of width
  // sw gives the dot its visible size.
  if (samples.size() < 2) {
    const Vec2 at = samples.empty() ? points[0].xy() : samples[0].point;
    out = "<circle cx=\"" + svg_number(at.x) + "\" cy=\"" + svg_number(at.y) + "\" r=\"0.1\"";
  } else {
    out = "<path d=\"";
    smooth_path_through_points(samples, false, out);
    out += '"';
  }
  out += " fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" + svg_number(sw) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" opacity=\"" + svg_number(opacity) + "\"/>";
  // Exports scale every shape by its `scale`; the width already includes it.
  if (context.for_export && props.scale != 1) {
    out = "<g transform=\"scale(" + svg_number(1 / props.scale) + ")\">" + out + "</g>";
  }
  return out;
}

std::optional<ShapeSvg> HighlightShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                                   const SvgRenderContext& context) const {
  if (!std::holds_alternative<HighlightProps>(shape.props)) return std::nullopt;
  // The overlay opacity goes into the markup and the underlay copy into the background. With no
  // ink points, neither is produced.
  auto overlay = figure(shape, context, kOverlayOpacity);
  if (!overlay) return std::nullopt;
  ShapeSvg svg;
  svg.markup = std::move(*overlay);
  svg.background = to_background_svg(editor, shape, context);
  return svg;
}

std::optional<std::string> HighlightShapeUtil::to_background_svg(ShapeContext&, const ShapeRecord& shape,
                                                                 const SvgRenderContext& context) const {
  if (!std::holds_alternative<HighlightProps>(shape.props)) return std::nullopt;
  return figure(shape, context, kUnderlayOpacity);
}

std::optional<std::string> HighlightShapeUtil::get_indicator_path(ShapeContext&, const ShapeRecord& shape, double) const {
  const HighlightProps& props = highlight_props(shape);
  const std::vector<InkPoint> points = decoded_ink_points(props);
  if (points.empty()) return std::nullopt;
  const double sw = stroke_width(shape);
  const auto samples =
      compute_stroke_samples(points, stroke_params_for(StrokePreset::highlighter, sw, ink_ends_exactly(props)), workspace_);
  std::string out;
  // A dot's indicator is a full circle of radius half the stroke width, drawn as two half arcs
  // through the left and right points.
  if (samples.size() < 2) {
    const Vec2 c = samples.empty() ? points[0].xy() : samples[0].point;
    const double r = sw / 2;
    PathWriter path(out);
    path.move_to({c.x - r, c.y});
    path.arc_to(r, true, false, {c.x + r, c.y});
    path.arc_to(r, true, false, {c.x - r, c.y});
    path.close();
  } else {
    smooth_path_through_points(samples, false, out);
  }
  return out;
}

std::span<const style::StyleProp> HighlightShapeUtil::get_style_props() const {
  using P = style::Property;
  // A highlighter offers only colour and size.
  static constexpr std::array<style::StyleProp, 2> props{{{"color", P::color}, {"size", P::size}}};
  return props;
}

}  // namespace penvas
