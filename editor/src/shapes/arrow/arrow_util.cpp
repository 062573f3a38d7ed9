/*
 * The arrow shape's geometry, animated props, default display values, style prop table and text.
 * Also arrow_with_current_ends, which the update hooks use to write the resolved positions of
 * bound ends back into the start and end props.
 */
#include "shapes/arrow/arrow_util.hpp"

#include "geometry/group2d.hpp"
#include "geometry/polygon2d.hpp"
#include "shapes/arrow/arrow_body.hpp"
#include "shapes/arrow/arrow_label.hpp"
#include "shapes/label_text.hpp"
#include "styles/color_lookup.hpp"

#include <cmath>

namespace penvas {

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Within 1e-6 on each axis counts as the same point, so round-off alone does not rewrite the
// props.
bool near(RecordPoint a, Vec2 b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

}  // namespace

// Props that are not blended come from `from` up to t 0.5 and from `to` after. Positions, bend,
// labelPosition and scale are blended linearly; e.g. t 0.25 from bend 0 to 40 gives 10.
ShapeProps ArrowShapeUtil::get_interpolated_props(const ShapeRecord& from, const ShapeRecord& to, double t) const {
  ArrowProps out = arrow_props(t > 0.5 ? to : from);
  const ArrowProps& a = arrow_props(from);
  const ArrowProps& b = arrow_props(to);
  out.start = {mix(a.start.x, b.start.x, t), mix(a.start.y, b.start.y, t)};
  out.end = {mix(a.end.x, b.end.x, t), mix(a.end.y, b.end.y, t)};
  out.bend = mix(a.bend, b.bend, t);
  out.labelPosition = mix(a.labelPosition, b.labelPosition, t);
  out.scale = mix(a.scale, b.scale, t);
  return out;
}

DisplayValues ArrowShapeUtil::get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const {
  const ArrowProps& props = arrow_props(shape);
  DisplayValues values =
      stroke_display_values(context, props.color, style::parse<style::Fill>(props.fill).value_or(style::Fill::none),
                            style::parse<style::Size>(props.size).value_or(style::Size::m));
  values.set("labelColor", std::string(stroke_color(context.palette(), props.labelColor)));
  values.set("labelFontSize", arrow_label_font_size(props.size));
  values.set("labelLineHeight", 1.35);
  values.set("labelPadding", 4.25);
  values.set("labelBorderRadius", 3.5);
  return values;
}

// The body's polyline, or a straight start-to-end line when the body is invalid, grouped with the
// label box when the label has text.
GeometryPtr ArrowShapeUtil::get_geometry(ShapeContext& editor, const ShapeRecord& shape) const {
  ArrowWorld& world = arrow_world(editor);
  const ArrowEnds ends = resolve_arrow_ends(world, shape);
  const ArrowBody body = layout_arrow_body(arrow_props(shape), ends);
  std::vector<GeometryPtr> parts;
  if (body.valid) {
    parts.push_back(std::make_shared<Polyline2d>(body.polyline()));
  } else {
    parts.push_back(std::make_shared<Polyline2d>(std::vector<Vec2>{ends.start.point, ends.end.point}));
  }
  if (const auto label = arrow_label_box(world, shape, body)) {
    parts.push_back(std::make_shared<Rectangle2d>(*label, true, true));
  }
  return std::make_shared<Group2d>(std::move(parts));
}

bool ArrowShapeUtil::hits_labels_first(const ShapeRecord& shape) const {
  return has_label_text(arrow_props(shape).richText);
}

std::optional<std::string> ArrowShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(arrow_props(shape).richText.value);
}

// Runs on each update; it gives nullopt when the bound ends are already current, so no extra
// change is made.
std::optional<ShapeRecord> ArrowShapeUtil::on_before_update(ShapeContext& editor, const ShapeRecord&,
                                                            const ShapeRecord& next) const {
  return arrow_with_current_ends(editor, next);
}

std::optional<ShapeRecord> ArrowShapeUtil::on_bound_shape_changed(ShapeContext& editor, const ShapeRecord& shape,
                                                                  const ShapeRecord&) const {
  return arrow_with_current_ends(editor, shape);
}

// Gives nullopt when there is nothing to write: not an arrow, no bound end, or each bound end
// already within 1e-6 of its prop. A valid body's start and end are used, and the resolved end
// points otherwise. Only bound ends are rewritten.
std::optional<ShapeRecord> arrow_with_current_ends(ShapeContext& editor, const ShapeRecord& arrow) {
  if (!std::holds_alternative<ArrowProps>(arrow.props)) return std::nullopt;
  ArrowWorld& world = arrow_world(editor);
  const ArrowEnds ends = resolve_arrow_ends(world, arrow);
  if (!ends.start.bound() && !ends.end.bound()) return std::nullopt;
  const ArrowBody body = layout_arrow_body(arrow_props(arrow), ends);
  const Vec2 start = body.valid ? body.start : ends.start.point;
  const Vec2 end = body.valid ? body.end : ends.end.point;
  const ArrowProps& props = arrow_props(arrow);
  const bool start_stale = ends.start.bound() && !near(props.start, start);
  const bool end_stale = ends.end.bound() && !near(props.end, end);
  if (!start_stale && !end_stale) return std::nullopt;
  ShapeRecord next = arrow;
  ArrowProps& next_props = std::get<ArrowProps>(next.props);
  if (start_stale) next_props.start = {start.x, start.y};
  if (end_stale) next_props.end = {end.x, end.y};
  return next;
}

std::span<const style::StyleProp> ArrowShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 9> props{{{"kind", P::arrow_kind}, {"labelColor", P::label_color}, {"color", P::color}, {"fill", P::fill}, {"dash", P::dash}, {"size", P::size}, {"arrowheadStart", P::arrowhead_start}, {"arrowheadEnd", P::arrowhead_end}, {"font", P::font}}};
  return props;
}

}  // namespace penvas
