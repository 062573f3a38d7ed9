/*
 * SVG drawing and selection outline of an arrow. layout resolves the ends, lays out the body, and
 * builds the heads and label box at the given stroke width times the arrow's scale. to_svg draws
 * the body, clipped so it does not run through the label or closed heads, and then the heads and
 * the label. get_indicator_path joins body, heads and label box into one path string.
 */
#include "shapes/arrow/arrow_util.hpp"

#include "shapes/arrow/arrow_body.hpp"
#include "shapes/arrow/arrow_body_path.hpp"
#include "shapes/arrow/arrow_label.hpp"
#include "shapes/arrow/arrowheads.hpp"
#include "text/svg_text.hpp"
#include "styles/style_values.hpp"

#include <cmath>

namespace penvas {

namespace {

void append_point(std::string& out, Vec2 p) {
  append_svg_number(out, p.x);
  out += ',';
  append_svg_number(out, p.y);
}

// A circle head is two half-circle arcs around the centre, because a single SVG arc whose start
// and end points coincide draws nothing. Other heads are a polyline, closed with Z when the head
// is closed.
std::string head_path(const Arrowhead& head) {
  if (head.circle) {
    const HeadCircle& c = *head.circle;
    std::string d = "M";
    append_point(d, {c.centre.x - c.radius, c.centre.y});
    d += 'a' + svg_number(c.radius) + ',' + svg_number(c.radius) + " 0 1 0 " + svg_number(2 * c.radius) + ",0";
    d += 'a' + svg_number(c.radius) + ',' + svg_number(c.radius) + " 0 1 0 " + svg_number(-2 * c.radius) + ",0Z";
    return d;
  }
  std::string d;
  for (std::size_t i = 0; i < head.points.size(); ++i) {
    d += i == 0 ? 'M' : 'L';
    append_point(d, head.points[i]);
  }
  if (head.closed) d += 'Z';
  return d;
}

// The body's stroke: the dash style through the path builder, one pass
// without jitter for the hand-drawn style, seeded by the shape id.
PathDrawOptions body_draw_options(const ShapeRecord& shape, double sw, bool force_solid) {
  PathDrawOptions options;
  options.style = arrow_dash_style(arrow_props(shape).dash);
  options.stroke_width = sw;
  options.force_solid = force_solid;
  options.seed = shape.id;
  options.offset = 0;
  options.passes = 1;
  return options;
}

struct ArrowDrawing {
  ArrowBody body;
  std::optional<Arrowhead> start_head;
  std::optional<Arrowhead> end_head;
  std::optional<Rect2d> label;
  double sw = 2;
};

// sw is the stroke width times the arrow's scale. The heads and the label box are all derived from
// the same body.
ArrowDrawing layout(ShapeContext& editor, const ShapeRecord& shape, double stroke_width) {
  ArrowWorld& world = arrow_world(editor);
  const ArrowProps& props = arrow_props(shape);
  ArrowDrawing out;
  out.body = layout_arrow_body(props, resolve_arrow_ends(world, shape));
  out.sw = stroke_width * props.scale;
  out.start_head = arrowhead(props.arrowheadStart, out.body, true, out.sw);
  out.end_head = arrowhead(props.arrowheadEnd, out.body, false, out.sw);
  out.label = arrow_label_box(world, shape, out.body);
  return out;
}

}  // namespace

std::optional<ShapeSvg> ArrowShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const {
  if (!std::holds_alternative<ArrowProps>(shape.props)) return std::nullopt;
  const ArrowProps& props = arrow_props(shape);
  const DisplayValues values = display_values(shape, DisplayContext{default_theme(), context.dark_mode ? ColorMode::dark : ColorMode::light});
  const std::string stroke(values.text(display_key::stroke_color).value_or("black"));
  const std::string fill(values.text(display_key::fill_color).value_or("none"));
  const std::string label_color(values.text("labelColor").value_or(stroke));
  const ArrowDrawing drawing = layout(editor, shape, values.number_or(display_key::stroke_width, 2));
  if (!drawing.body.valid) return std::nullopt;
  // Exports always count as zoom 1, so their look does not depend on the view.
  const double zoom = context.for_export ? 1 : context.zoom;
  // The body is drawn solid when zoom × scale is below 0.25; e.g. at scale 2 this starts below
  // zoom 0.125.
  const bool solid = zoom < 0.25 / props.scale;

  ShapeSvg svg;
  std::string& out = svg.markup;
  // The line stops at the label and inside hollow heads: clip them out.
  std::string cutouts;
  for (const auto* head : {&drawing.start_head, &drawing.end_head}) {
    if (*head && (*head)->closed) cutouts += head_path(**head);
  }
  if (drawing.label) {
    const Rect2d& l = *drawing.label;
    cutouts += "M" + svg_number(l.x) + "," + svg_number(l.y) + "h" + svg_number(l.w) + "v" + svg_number(l.h) + "h" +
               svg_number(-l.w) + "Z";
  }
  std::string clip_attr;
  // The clip is a rectangle 100 units larger than the body's bounds on every side, followed by the
  // cutouts. The evenodd rule turns the cutouts into holes. The id carries the export prefix and
  // the shape id, so each arrow gets its own clip.
  if (!cutouts.empty()) {
    const Rect2d b = Rect2d::around(drawing.body.polyline());
    const std::string id = context.export_prefix + "penvas_arrow_clip_" + svg_id_part(shape.id);
    std::string def = "<clipPath id=\"" + id + "\"><path clip-rule=\"evenodd\" d=\"M" + svg_number(b.x - 100) + "," +
                      svg_number(b.y - 100) + "h" + svg_number(b.w + 200) + "v" + svg_number(b.h + 200) + "h" +
                      svg_number(-(b.w + 200)) + "Z" + cutouts + "\"/></clipPath>";
    svg.defs.push_back(std::move(def));
    clip_attr = " clip-path=\"url(#" + id + ")\"";
  }
  const std::string common = " stroke=\"" + stroke + "\" stroke-width=\"" + svg_number(drawing.sw) +
                             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  const std::string body = arrow_body_path(drawing.body).to_svg(body_draw_options(shape, drawing.sw, solid), stroke);
  out += clip_attr.empty() ? body : "<g" + clip_attr + ">" + body + "</g>";
  for (const auto* head : {&drawing.start_head, &drawing.end_head}) {
    if (!*head) continue;
    // A head is filled only when it is closed and the arrow's fill is not none; open heads get
    // only a stroke.
    const bool filled = (*head)->closed && props.fill != "none";
    out += "<path fill=\"" + (filled ? fill : std::string("none")) + "\"" + common + " d=\"" + head_path(**head) +
           "\"/>";
  }
  if (drawing.label) out += arrow_label_markup(shape, *drawing.label, label_color, context);
  return svg;
}

// Uses the props' stroke width, not display values. For the draw dash at zoom × scale of at least
// 0.25, it takes the first stroke run of the hand-drawn path; otherwise it takes the plain path.
// Head paths and the label rectangle are then added.
std::optional<std::string> ArrowShapeUtil::get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const {
  const ArrowProps& props = arrow_props(shape);
  const ArrowDrawing drawing = layout(editor, shape, arrow_stroke_width(props));
  if (!drawing.body.valid) return std::nullopt;
  const PathBuilder body = arrow_body_path(drawing.body);
  std::string d;
  if (props.dash == "draw" && zoom >= 0.25 / props.scale) {
    PathDrawOptions options = body_draw_options(shape, 1, false);
    options.roundness = 2 * drawing.sw;
    const auto runs = body.stroke_runs(options);
    // With no runs, d stays empty and only the heads and label remain.
    if (!runs.empty()) d = runs.front().d;
  } else {
    d = body.to_d();
  }
  for (const auto* head : {&drawing.start_head, &drawing.end_head}) {
    if (*head) d += head_path(**head);
  }
  if (drawing.label) {
    const Rect2d& l = *drawing.label;
    d += "M" + svg_number(l.x) + "," + svg_number(l.y) + "h" + svg_number(l.w) + "v" + svg_number(l.h) + "h" +
         svg_number(-l.w) + "Z";
  }
  return d;
}

}  // namespace penvas
