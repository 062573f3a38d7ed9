/*
 * Implements the line shape: its style props, display values, geometry from its path, resizing by
 * scaling its points, and SVG drawing. The drawing and the selection indicator both rebuild the
 * path with line_path. Dash names map to DashStyle, and any unrecognised name is drawn
 * hand-sketched. on_before_create nudges a line whose points all coincide so that it has a
 * direction.
 */
#include "shapes/line/line_util.hpp"

#include "shapes/line/line_path.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"
#include "text/svg_text.hpp"

#include <array>

namespace penvas {

namespace {

// Far zoomed out the hand-drawn jitter is below a pixel: draw plain lines.
constexpr double kSolidBelowZoom = 0.25;

const LineProps& line_props(const ShapeRecord& shape) { return std::get<LineProps>(shape.props); }

double base_stroke_width(const LineProps& props) {
  // A size that fails to parse falls back to medium.
  return stroke_width(default_theme(), style::parse<style::Size>(props.size).value_or(style::Size::m));
}

DashStyle dash_style_of(std::string_view dash) {
  if (dash == "solid") return DashStyle::solid;
  if (dash == "dashed") return DashStyle::dashed;
  if (dash == "dotted") return DashStyle::dotted;
  // "draw", and any other unrecognised name, becomes the hand-drawn style.
  return DashStyle::draw;
}

}  // namespace

std::span<const style::StyleProp> LineShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 4> props{{{"color", P::color}, {"dash", P::dash}, {"size", P::size}, {"spline", P::spline}}};
  return props;
}

DisplayValues LineShapeUtil::get_default_display_values(const ShapeRecord& shape, const DisplayContext& context) const {
  const LineProps& props = line_props(shape);
  return stroke_display_values(context, props.color, style::Fill::none,
                               style::parse<style::Size>(props.size).value_or(style::Size::m));
}

GeometryPtr LineShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  return line_path(line_props(shape)).to_geometry();
}

std::vector<Vec2> LineShapeUtil::get_handle_snap_points(ShapeContext&, const ShapeRecord& shape) const {
  return line_vertices(line_props(shape));
}

std::optional<ShapeRecord> LineShapeUtil::on_before_create(ShapeContext&, const ShapeRecord& shape) const {
  const LineProps& props = line_props(shape);
  const auto points = sorted_line_points(props);
  // With fewer than two points, or any point away from the first, the shape is left as created
  // (nullopt).
  if (points.size() < 2) return std::nullopt;
  const LinePoint& first = *points.front();
  for (const LinePoint* p : points) {
    if (p->x != first.x || p->y != first.y) return std::nullopt;
  }
  // A line of one repeated point has no direction to draw or hit.
  ShapeRecord out = shape;
  // Moves the last sorted point by 0.1 on each axis; e.g. two points at (5, 5) become (5, 5) and
  // (5.1, 5.1).
  LinePoint& last = std::get<LineProps>(out.props).points.at(points.back()->id);
  last.x += 0.1;
  last.y += 0.1;
  return out;
}

std::optional<ShapeRecord> LineShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                    const ResizeInfo& info) const {
  // Moves the origin to the new position and scales every point about it by the axis scales; a
  // negative scale mirrors the line.
  ShapeRecord out = initial;
  out.x = info.new_x;
  out.y = info.new_y;
  for (auto& [key, point] : std::get<LineProps>(out.props).points) {
    point.x *= info.scale_x;
    point.y *= info.scale_y;
  }
  return out;
}

std::optional<ShapeSvg> LineShapeUtil::to_svg(ShapeContext&, const ShapeRecord& shape,
                                              const SvgRenderContext& context) const {
  if (!std::holds_alternative<LineProps>(shape.props)) return std::nullopt;
  const LineProps& props = line_props(shape);
  const ColorMode mode = context.dark_mode ? ColorMode::dark : ColorMode::light;
  const DisplayValues values = display_values(shape, DisplayContext{default_theme(), mode});
  const std::string stroke_color(values.text(display_key::stroke_color).value_or("black"));
  // Exports are drawn as at zoom 1, so their output does not depend on the current view.
  const double zoom = context.for_export ? 1 : context.zoom;
  PathDrawOptions options;
  options.style = dash_style_of(props.dash);
  // Width 2 is used when the display values have none; multiplying by scale keeps the stroke in
  // proportion to the scaled shape.
  options.stroke_width = values.number_or(display_key::stroke_width, 2) * props.scale;
  // Plain lines are drawn once the zoom falls below 0.25 divided by scale; e.g. with scale 2 the
  // threshold is zoom 0.125.
  options.force_solid = zoom < kSolidBelowZoom / props.scale;
  // The shape id is used as the seed for the hand-drawn path.
  options.seed = shape.id;
  ShapeSvg svg;
  svg.markup = line_path(props).to_svg(options, stroke_color);
  // An empty drawing produces no SVG at all.
  if (svg.markup.empty()) return std::nullopt;
  // Exports scale every shape by its `scale`; the drawing already includes it.
  if (context.for_export && props.scale != 1) {
    svg.markup = "<g transform=\"scale(" + svg_number(1 / props.scale) + ")\">" + svg.markup + "</g>";
  }
  return svg;
}

std::optional<std::string> LineShapeUtil::get_indicator_path(ShapeContext&, const ShapeRecord& shape, double) const {
  const LineProps& props = line_props(shape);
  const PathBuilder path = line_path(props);
  // Lines that are not hand-drawn show their exact path. Hand-drawn ones use one drawn pass with
  // no offset, seeded by the shape id like the drawing itself.
  if (props.dash != "draw") return path.to_d();
  PathDrawOptions options;
  options.style = DashStyle::draw;
  options.stroke_width = 1;
  options.seed = shape.id;
  options.offset = 0;
  // Roundness is twice the base stroke width for the line's size, times its scale.
  options.roundness = 2 * base_stroke_width(props) * props.scale;
  options.passes = 1;
  const auto runs = path.stroke_runs(options);
  // Only the first run is used; when there are no runs, this returns an empty path string rather
  // than nullopt.
  return runs.empty() ? std::string() : runs.front().d;
}

}  // namespace penvas
