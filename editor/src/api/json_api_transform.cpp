/*
 * Binds the transform methods of the JavaScript API: resizing a shape, reading the selection's box
 * and handles, reading what a drag snapped to, and duplicating shapes. selection_controls_value
 * and snap_indicators_value translate editor structures into plain API values. resize_shape turns
 * optional JSON options into ResizeShapeOptions and then calls Editor::resize_shape.
 */
#include "api/api_canvas.hpp"
#include "api/api_values.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"
#include "tools/select_tool/handles.hpp"

#include <cmath>
#include <stdexcept>

namespace penvas {

namespace api {

// The mode strings accepted in resize options; resize_shape maps each of them to a ResizeMode.
struct ResizeModes {
  static constexpr std::array<std::string_view, 2> values = {"resize_bounds", "scale_shape"};
};

// With no selection controls this answers nothing. Otherwise the box, its rotation and the show
// flag are copied, and the handle lists are filled below.
std::optional<SelectionControlsValue> selection_controls_value(Editor& editor) {
  const auto controls = selection_controls(editor);
  if (!controls) return std::nullopt;
  const Box& b = controls->box.box;
  SelectionControlsValue out{b, controls->box.rotation, controls->show_box, {}, std::nullopt, {}};
  // Selection handles are sent as their string names.
  for (const auto h : controls->handles) out.handles.emplace_back(to_string(h));
  for (const auto& h : controls->shape_handles) {
    // Any kind other than vertex, virtual_point or create is reported as text.
    const std::string_view kind = h.kind == ShapeHandle::Kind::vertex          ? "vertex"
                                  : h.kind == ShapeHandle::Kind::virtual_point ? "virtual"
                                  : h.kind == ShapeHandle::Kind::create        ? "create"
                                                                               : "text";
    out.shapeHandles.push_back({h.id, {std::string(kind)}, h.point.x, h.point.y});
  }
  // mobile_rotate is relative to the box's corner, so the box origin is added. For example, a box
  // at (100, 50) with an offset of (10, -20) gives (110, 30).
  if (controls->mobile_rotate) out.mobileRotate = Point{b.x + controls->mobile_rotate->x, b.y + controls->mobile_rotate->y};
  return out;
}

// Copies the point lines and gap runs into plain values; each gap keeps its start and end edges as
// two points each.
SnapIndicatorsValue snap_indicators_value(const SnapIndicators& indicators) {
  SnapIndicatorsValue out;
  const auto point = [](PagePoint p) { return Point{p.x, p.y}; };
  for (const auto& line : indicators.points) {
    SnapPointsValue value{line.id, {}};
    for (const auto& p : line.points) value.points.push_back(point(p));
    out.points.push_back(std::move(value));
  }
  for (const auto& run : indicators.gaps) {
    // Each run's direction is written as horizontal or vertical.
    SnapGapsValue value{run.id, {run.direction == GapDirection::horizontal ? "horizontal" : "vertical"}, {}};
    for (const auto& g : run.gaps) {
      value.gaps.push_back({{point(g.start_edge[0]), point(g.start_edge[1])}, {point(g.end_edge[0]), point(g.end_edge[1])}});
    }
    out.gaps.push_back(std::move(value));
  }
  return out;
}

}  // namespace api

namespace {

struct ResizeOptionsArgs {
  Maybe<std::optional<std::string>> dragHandle;
  Maybe<std::optional<api::OneOf<api::ResizeModes>>> mode;
  Maybe<std::optional<api::Point>> scaleOrigin;
  Maybe<std::optional<Box>> initialBounds;
  Maybe<std::optional<bool>> isAspectRatioLocked;
  Maybe<std::optional<double>> scaleAxisRotation;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("dragHandle", s.dragHandle);
    v("mode", s.mode);
    v("scaleOrigin", s.scaleOrigin);
    v("initialBounds", s.initialBounds);
    v("isAspectRatioLocked", s.isAspectRatioLocked);
    v("scaleAxisRotation", s.scaleAxisRotation);
  }
};

struct ResizeArgs {
  std::string id;
  api::Point scale;
  Maybe<std::optional<ResizeOptionsArgs>> options;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("scale", s.scale);
    v("options", s.options);
  }
};

// An option present in the JSON overrides the default in ResizeShapeOptions. initialBounds,
// isAspectRatioLocked and scaleAxisRotation are assigned straight from present(), so a missing one
// leaves them empty.
void resize_shape(Editor& editor, const ResizeArgs& args) {
  using api::present;
  ResizeShapeOptions options;
  if (const auto o = present(args.options)) {
    if (const auto name = present(o->dragHandle)) {
      const auto handle = resize_handle_from_string(*name);
      // An unknown handle name is refused before anything is resized.
      if (!handle) bad_arguments("resizeShape", "dragHandle must name a resize handle");
      options.drag_handle = *handle;
    }
    if (const auto mode = present(o->mode)) {
      // Decoding already limited mode to ResizeModes, so any value other than resize_bounds means
      // scale_shape.
      options.mode = mode->value == "resize_bounds" ? ResizeMode::resize_bounds : ResizeMode::scale_shape;
    }
    if (const auto p = present(o->scaleOrigin)) options.scale_origin = PagePoint{p->x, p->y};
    options.initial_bounds = present(o->initialBounds);
    options.is_aspect_ratio_locked = present(o->isAspectRatioLocked);
    options.scale_axis_rotation = present(o->scaleAxisRotation);
  }
  editor.resize_shape(args.id, Vec2{args.scale.x, args.scale.y}, options);
}

struct DuplicateArgs {
  std::vector<std::string> ids;
  Maybe<std::optional<api::Point>> offset;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
    v("offset", s.offset);
  }
};

}  // namespace

void add_transform_handlers(ApiTable& t) {
  add_method(t, "resizeShape", [](Editor& e, const ResizeArgs& a) { resize_shape(e, a); });
  // The box around the selection in its own turned frame (page points turned
  // by −rotation) and the handles that show on it.
  add_method(t, "getSelectionControls", [](Editor& e, const NoArgs&) { return api::selection_controls_value(e); });
  // What the current drag snapped to, in page space: lines through aligned
  // points and runs of equal gaps.
  add_method(t, "getSnapIndicators",
             [](Editor& e, const NoArgs&) { return api::snap_indicators_value(e.get_snap_indicators()); });
  // Copies of the shapes just above them (moved by `offset` when given),
  // selected; answers the copies' ids.
  add_method(t, "duplicateShapes", [](Editor& e, const DuplicateArgs& a) {
    const auto offset = api::present(a.offset);
    // The offset becomes a Vec2 only when it was given; otherwise the editor receives no offset.
    return e.duplicate_shapes(a.ids, offset ? std::optional<Vec2>(Vec2{offset->x, offset->y}) : std::nullopt);
  });
}

}  // namespace penvas
