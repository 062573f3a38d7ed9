/*
 * Turns a freehand stroke into geometry, SVG and a selection outline. Each of these decodes the
 * shape's ink points, takes the stroke width from its display values (theme defaults, or a width
 * table set by configure) and works with the size (width + 1) * scale, which it hands to the
 * stroke sampler and outline builders. The mutable workspace_ is scratch space those builders
 * reuse across calls on one instance, const ones included.
 */
#include "shapes/draw/draw_util.hpp"

#include "shapes/shape_context.hpp"
#include "geometry/circle2d.hpp"
#include "geometry/polygon2d.hpp"
#include "geometry/partitioned_outline.hpp"
#include "geometry/path_text.hpp"
#include "geometry/seeded_random.hpp"
#include "geometry/smooth_path.hpp"
#include "geometry/stroke_presets.hpp"
#include "geometry/stroke_samples.hpp"
#include "shapes/draw/encoding.hpp"
#include "shapes/draw/ink_segments.hpp"
#include "text/svg_text.hpp"
#include "styles/color_lookup.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace penvas {

namespace {

const DrawProps& draw_props(const ShapeRecord& shape) { return std::get<DrawProps>(shape.props); }

// A circle as path data, for indicators.
void append_circle_path(std::string& out, Vec2 centre, double r) {
  // Two half-circle arcs, left to right and back, since a single SVG arc whose ends coincide draws
  // nothing.
  PathWriter path(out);
  path.move_to({centre.x - r, centre.y});
  path.arc_to(r, true, false, {centre.x + r, centre.y});
  path.arc_to(r, true, false, {centre.x - r, centre.y});
  path.close();
}

// Diagonal hatching in the colour's pattern variant over its light tint.
std::string pattern_definition(const std::string& id, const Palette& palette, std::string_view color) {
  // An 8 by 8 tile in user-space units, so the hatch spacing does not change with the shape's
  // size; the two short strokes past the corners carry the diagonals across the tile seams.
  std::string out = "<pattern id=\"" + id + "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">";
  out += "<rect width=\"8\" height=\"8\" fill=\"";
  out += lookup_color(palette, color, ColorVariant::semi);
  out += "\"/><path d=\"M0 8L8 0M-2 2L2 -2M6 10L10 6\" stroke=\"";
  out += lookup_color(palette, color, ColorVariant::pattern);
  out += "\" stroke-width=\"1.5\" stroke-linecap=\"round\"/></pattern>";
  return out;
}

}  // namespace

// A missing or null displayValues or strokeWidth returns early and leaves any table from an
// earlier call in place. A wrong type, or a table stroke_width_table_from_json rejects, throws
// before the assignment, so a failed call also keeps the old table.
void DrawShapeUtil::configure(const Json& options) {
  const auto values = options.find("displayValues");
  if (values == options.end() || values->is_null()) return;
  if (!values->is_object()) throw std::invalid_argument("displayValues must be an object");
  const auto widths = values->find("strokeWidth");
  if (widths == values->end() || widths->is_null()) return;
  auto table = widths->is_object() ? stroke_width_table_from_json(*widths) : std::nullopt;
  if (!table) throw std::invalid_argument("strokeWidth must map sizes to positive numbers");
  stroke_widths_ = table;
}

DisplayValues DrawShapeUtil::get_default_display_values(const ShapeRecord& shape,
                                                        const DisplayContext& context) const {
  const DrawProps& props = draw_props(shape);
  // A fill or size that does not parse falls back to none or m.
  return stroke_display_values(context, props.color, style::parse<style::Fill>(props.fill).value_or(style::Fill::none),
                               style::parse<style::Size>(props.size).value_or(style::Size::m));
}

DisplayValues DrawShapeUtil::get_custom_display_values(const ShapeRecord& shape, const DisplayContext&) const {
  // Without a configured table nothing is overridden.
  if (!stroke_widths_) return {};
  return stroke_width_override(*stroke_widths_, draw_props(shape).size);
}

DisplayValues DrawShapeUtil::display_values(const ShapeRecord& shape, bool dark_mode) const {
  // Builds the context from the default theme; geometry, the indicator and the outline expansion
  // all pass false, so their width is the light mode's.
  return display_values(shape, DisplayContext{default_theme(), dark_mode ? ColorMode::dark : ColorMode::light});
}

bool DrawShapeUtil::is_dot(const ShapeRecord& shape) {
  const auto* props = std::get_if<DrawProps>(&shape.props);
  return props != nullptr && props->segments.size() == 1 && props->segments.front().path.size() < 24;
}

double DrawShapeUtil::expand_selection_outline_px(const ShapeRecord& shape) const {
  const DrawProps& props = draw_props(shape);
  const double stroke_width = display_values(shape, false).number_or(display_key::stroke_width, 2);
  // Half the width, enlarged by 1.6 for the draw dash, times scale: width 3.5, draw dash and scale
  // 2 give 3.5 * 1.6 / 2 * 2 = 5.6.
  return stroke_width * (props.dash == "draw" ? 1.6 : 1) / 2 * props.scale;
}

GeometryPtr DrawShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const DrawProps& props = draw_props(shape);
  const double stroke_width = display_values(shape, false).number_or(display_key::stroke_width, 2);
  // n is both the dot's radius and the size handed to the sampler: width 2 at scale 1 gives 3.
  const double n = (stroke_width + 1) * props.scale;
  const auto dot = [n] { return std::make_shared<Circle2d>(Vec2{0, 0}, n, true); };
  const std::vector<InkPoint> points = decoded_ink_points(props);

  // Only a single-segment stroke can become a dot here, when its points fit in a 2n by 2n box:
  // with n 3, a scribble spanning 5 by 4 is a dot.
  if (props.segments.size() <= 1) {
    if (points.empty()) return dot();
    double min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const auto& p : points) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
    }
    if (max_x - min_x < 2 * n && max_y - min_y < 2 * n) return dot();
  }
  const auto params = stroke_params_for(StrokePreset::solid, n, props.isComplete || props.isPen);
  const auto samples = compute_stroke_samples(points, params, workspace_);
  if (samples.size() <= 1) return dot();
  std::vector<Vec2> line;
  line.reserve(samples.size());
  for (const auto& sample : samples) line.push_back(sample.point);
  // A closed stroke needs at least three sample points to become a polygon, which counts as filled
  // whenever fill is not none.
  if (props.isClosed && line.size() > 2) return std::make_shared<Polygon2d>(std::move(line), props.fill != "none");
  return std::make_shared<Polyline2d>(std::move(line));
}

std::optional<ShapeRecord> DrawShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                    const ResizeInfo& info) const {
  if (!std::holds_alternative<DrawProps>(initial.props)) return std::nullopt;
  // A zero factor would collapse the points for good; ignore it.
  if (info.scale_x == 0 || info.scale_y == 0) return std::nullopt;
  // The move and the scale factors are stored on the record; the encoded segments stay as they
  // were.
  ShapeRecord out = initial;
  out.x = info.new_x;
  out.y = info.new_y;
  DrawProps& props = std::get<DrawProps>(out.props);
  props.scaleX *= info.scale_x;
  props.scaleY *= info.scale_y;
  return out;
}

std::optional<ShapeSvg> DrawShapeUtil::to_svg(ShapeContext&, const ShapeRecord& shape,
                                              const SvgRenderContext& context) const {
  if (!std::holds_alternative<DrawProps>(shape.props)) return std::nullopt;
  const DrawProps& props = draw_props(shape);
  const DisplayValues values = display_values(shape, context.dark_mode);
  const Palette& palette = default_theme().palette(context.dark_mode ? ColorMode::dark : ColorMode::light);
  const std::string stroke_color(values.text(display_key::stroke_color).value_or("black"));
  const std::string fill_color(values.text(display_key::fill_color).value_or(transparent));
  const double stroke_width = values.number_or(display_key::stroke_width, 2);
  const double zoom = context.for_export ? 1 : context.zoom;
  const style::Dash dash = style::parse<style::Dash>(props.dash).value_or(style::Dash::draw);
  const bool has_fill = props.fill != "none";

  const std::vector<InkPoint> points = decoded_ink_points(props);
  if (points.empty()) return std::nullopt;
  // Width 2 at scale 1 gives size 3; at zoom 0.3, below both 0.5 and 1.5 / 3, the stroke is forced
  // solid, while at zoom 0.6 it is not.
  double size = (stroke_width + 1) * props.scale;
  // Far zoomed out a stroke is a hairline on screen: draw it as a plain line.
  const bool forced_solid = zoom < 0.5 && zoom < 1.5 / size;
  // A single-point stroke in draw style grows by random.next() times a sixth of its size, seeded
  // by the shape id so every render gives it the same size; indicator_path does the same so its
  // outline fits.
  if (!forced_solid && !props.isPen && dash == style::Dash::draw && points.size() == 1) {
    SeededRandom random(shape.id);
    size += random.next() * size / 6;
  }
  const bool last = ink_ends_exactly(props);
  // Forced-solid strokes use the solid presets, draw style uses pen or simulated pressure, and
  // every other dash uses solid.
  const StrokePreset preset = forced_solid                   ? (props.isPen ? StrokePreset::solid_pen : StrokePreset::solid)
                              : dash == style::Dash::draw     ? (props.isPen ? StrokePreset::pen : StrokePreset::simulated_pressure)
                                                              : StrokePreset::solid;
  const StrokeParams params = stroke_params_for(preset, size, last);

  ShapeSvg svg;
  std::string fill_paint = fill_color;
  // Only closed strokes get the hatch. The id joins the export prefix, the colour and the colour
  // mode, so strokes sharing colour and mode share one id.
  if (props.fill == "pattern" && props.isClosed) {
    const std::string id = context.export_prefix + "penvas_pattern_" + svg_id_part(props.color) +
                           (context.dark_mode ? "_dark" : "_light");
    svg.defs.push_back(pattern_definition(id, palette, props.color));
    fill_paint = "url(#" + id + ")";
  }
  std::string& out = svg.markup;

  // In draw style the ink is a filled outline in the stroke colour, not a stroked line; a closed,
  // filled stroke with more than one point first gets its fill as a smooth path through the
  // samples, so the ink lies over it.
  if (dash == style::Dash::draw && !forced_solid) {
    if (props.isClosed && has_fill && points.size() > 1) {
      const auto samples = compute_stroke_samples(points, params, workspace_);
      out += "<path fill=\"" + fill_paint + "\" stroke=\"none\" d=\"";
      smooth_path_through_points(samples, true, out);
      out += "\"/>";
    }
    out += "<path fill=\"" + stroke_color + "\" stroke=\"none\" d=\"";
    build_partitioned_outline(points, params, workspace_, out);
    out += "\"/>";
  } else {
    const auto samples = compute_stroke_samples(points, params, workspace_);
    const bool dot = samples.size() < 2;
    std::string figure;
    // Fewer than two samples are drawn as a circle of radius 0.5 at the first sample, or at the
    // first decoded point when there are none.
    if (dot) {
      const Vec2 at = samples.empty() ? points[0].xy() : samples[0].point;
      figure = "<circle cx=\"" + svg_number(at.x) + "\" cy=\"" + svg_number(at.y) + "\" r=\"0.5\"";
    } else {
      // The figure is left open so the fill and stroke elements below can each add their own
      // attributes to the same outline.
      figure = "<path d=\"";
      smooth_path_through_points(samples, props.isClosed, figure);
      figure += '"';
    }
    if (!dot && props.isClosed && has_fill) out += figure + " fill=\"" + fill_paint + "\" stroke=\"none\"/>";
    // With dash none only the fill is drawn, except that a dot is still drawn as a circle filled
    // in the stroke colour.
    if (dash != style::Dash::none || dot) {
      out += figure;
      out += " fill=\"";
      out += dot ? stroke_color : std::string("none");
      out += "\"";
      if (dash != style::Dash::none) {
        out += " stroke=\"" + stroke_color + "\" stroke-width=\"" + svg_number(size) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (!dot && dash == style::Dash::dotted) {
          // Dotted strokes use dashes of length 0.1, which the round caps turn into dots 2 * size
          // apart; below zoom 0.2 the dash length is 9 instead. Dashed strokes at size 3 get 6 6.
          out += " stroke-dasharray=\"" + svg_number(zoom < 0.2 ? 9 : 0.1) + " " + svg_number(2 * size) + "\"";
        } else if (!dot && dash == style::Dash::dashed) {
          out += " stroke-dasharray=\"" + svg_number(2 * size) + " " + svg_number(2 * size) + "\"";
        }
      }
      out += "/>";
    }
  }
  // An open or unfilled stroke in dash none that is not a dot writes nothing and yields no SVG.
  if (out.empty()) return std::nullopt;
  // Exports scale every shape by its `scale`; the ink already includes it.
  if (context.for_export && props.scale != 1) {
    // Scale 2 wraps the markup in scale(0.5).
    out = "<g transform=\"scale(" + svg_number(1 / props.scale) + ")\">" + out + "</g>";
  }
  return svg;
}

std::optional<std::string> DrawShapeUtil::get_indicator_path(ShapeContext&, const ShapeRecord& shape, double zoom) const {
  return indicator_path(shape, zoom);
}

std::string DrawShapeUtil::indicator_path(const ShapeRecord& shape, double zoom) const {
  const DrawProps& props = draw_props(shape);
  const double stroke_width = display_values(shape, false).number_or(display_key::stroke_width, 2);
  const std::vector<InkPoint> points = decoded_ink_points(props);
  std::string out;
  if (points.empty()) return out;
  double size = (stroke_width + 1) * props.scale;
  const bool tiny = zoom < 0.5 && zoom < 1.5 / size;
  if (!tiny && !props.isPen && props.dash == "draw" && points.size() == 1) {
    SeededRandom random(shape.id);
    size += random.next() * size / 6;
  }
  // Always sampled with the solid preset; fewer than two samples give a circle of radius (size +
  // 1) / 2, which is 2 for size 3.
  const auto samples =
      compute_stroke_samples(points, stroke_params_for(StrokePreset::solid, size, ink_ends_exactly(props)), workspace_);
  if (samples.size() < 2) {
    append_circle_path(out, samples.empty() ? points[0].xy() : samples[0].point, (size + 1) / 2);
  } else {
    smooth_path_through_points(samples, props.isClosed, out);
  }
  return out;
}

std::span<const style::StyleProp> DrawShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 4> props{{{"color", P::color}, {"fill", P::fill}, {"dash", P::dash}, {"size", P::size}}};
  return props;
}

}  // namespace penvas
