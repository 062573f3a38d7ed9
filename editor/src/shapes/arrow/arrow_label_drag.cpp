/*
 * Pointer helpers for dragging an arrow's label. Each one lays out the body afresh from the
 * arrow's props and its resolved ends. on_edit_start moves an empty label back to its default
 * place before editing begins.
 */
#include "shapes/arrow/arrow_label_drag.hpp"

#include "shapes/arrow/arrow_body.hpp"
#include "shapes/arrow/arrow_label.hpp"
#include "shapes/arrow/arrow_util.hpp"
#include "shapes/label_text.hpp"

#include <algorithm>

namespace penvas {

namespace {

ArrowBody body_of(ShapeContext& editor, const ShapeRecord& arrow) {
  return layout_arrow_body(arrow_props(arrow), resolve_arrow_ends(arrow_world(editor), arrow));
}

}  // namespace

// An inclusive test against the label box. Non-arrows and empty labels, which have no box, never
// hit.
bool arrow_label_contains(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local) {
  if (!std::holds_alternative<ArrowProps>(arrow.props)) return false;
  const auto box = arrow_label_box(arrow_world(editor), arrow, body_of(editor, arrow));
  return box && local.x >= box->x && local.x <= box->x + box->w && local.y >= box->y && local.y <= box->y + box->h;
}

double arrow_label_fraction(ShapeContext& editor, const ShapeRecord& arrow) {
  const ArrowBody body = body_of(editor, arrow);
  const ArrowLabelRange range = arrow_label_range(arrow_world(editor), arrow, body);
  return std::clamp(arrow_props(arrow).labelPosition, range.low, range.high);
}

double arrow_body_fraction_at(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local) {
  const ArrowBody body = body_of(editor, arrow);
  return body.valid ? fraction_nearest(body.polyline(), local) : 0.5;
}

// An invalid body keeps the current position. Snapping compares the two body points in arrow
// space, not their fractions, so snap_distance means the same on any body length; e.g. on a
// 100-unit straight body, 0.55 and a home of 0.5 are 5 units apart.
double dragged_label_position(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local, double grab_offset,
                              double snap_distance) {
  const ArrowBody body = body_of(editor, arrow);
  if (!body.valid) return arrow_props(arrow).labelPosition;
  const std::vector<Vec2> pts = body.polyline();
  const double wanted = fraction_nearest(pts, local) + grab_offset;
  const double home = arrow_default_label_position(body);
  const double next = distance(point_along(pts, wanted), point_along(pts, home)) <= snap_distance ? home : wanted;
  const ArrowLabelRange range = arrow_label_range(arrow_world(editor), arrow, body);
  return std::clamp(next, range.low, range.high);
}

// Only an empty label is reset, through the editor's update. Nothing is written when it already
// sits at its default place.
void ArrowShapeUtil::on_edit_start(ShapeContext& editor, const ShapeRecord& shape) const {
  const ArrowProps& props = arrow_props(shape);
  if (has_label_text(props.richText)) return;
  const double home = arrow_default_label_position(body_of(editor, shape));
  if (props.labelPosition == home) return;
  ShapeRecord next = shape;
  std::get<ArrowProps>(next.props).labelPosition = home;
  editor.update_shapes({ShapePartial::from_record(next)});
}

}  // namespace penvas
