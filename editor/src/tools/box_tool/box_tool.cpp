/*
 * Box tools are branches of idle and pointing for one shape type. A drag in pointing makes a 1 × 1
 * shape at the press and hands it to the select tool's resize from the bottom-right corner, along
 * with a history mark. A release or complete instead makes the type's default size centred on the
 * press. Grid mode snaps positions to multiples of 10. An optional hook replaces the end of the
 * interaction after a drag.
 */
#include "tools/box_tool/box_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/handles.hpp"
#include "tools/select_tool/creating_resize.hpp"

#include <cmath>

namespace penvas {

namespace {

constexpr double kGridSize = 10;

double snapped(const Editor& editor, double value) {
  // std::round rounds halves away from zero: 23 → 20, 25 → 30, -25 → -30.
  return editor.get_instance_state().isGridMode ? std::round(value / kGridSize) * kGridSize : value;
}

// New shapes keep one size on screen in dynamic size mode.
double creation_scale(Editor& editor) {
  // At zoom 4 the scale is 0.25.
  return editor.user_preferences().effective().is_dynamic_size_mode ? 1 / editor.camera().zoom_level() : 1.0;
}

}  // namespace

BoxTool::BoxTool(Editor& editor, std::string id, std::string shape_type, BoxCreated on_create)
    : StateNode(std::move(id), StateNodeType::branch, "idle"),
      shape_type_(std::move(shape_type)),
      on_create_(std::move(on_create)) {
  set_shape_type(shape_type_);
  emplace_child<BoxIdle>(editor);
  emplace_child<BoxPointing>(editor);
}

// ---- idle --------------------------------------------------------------------

void BoxIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

void BoxIdle::on_pointer_down(const PointerEvent& event) {
  parent()->transition("pointing", TransitionInfo{event, {}, {}});
}

// In idle, cancel leaves for the select tool.
void BoxIdle::on_cancel() { editor_.set_current_tool("select"); }

// ---- pointing ----------------------------------------------------------------

BoxTool& BoxPointing::tool() { return static_cast<BoxTool&>(*parent()); }

void BoxPointing::on_pointer_move(const PointerEvent& event) {
  // Moves before the drag threshold do nothing. The first drag move leaves this state for the
  // resize.
  if (editor_.inputs().is_dragging) start_sizing(event);
}

void BoxPointing::start_sizing(const PointerEvent& event) {
  const std::string id = editor_.create_id("shape");
  // The mark travels in CreatingResize, so the resize can undo back to before the shape.
  const std::string mark = editor_.mark_history_stopping_point("creating_box:" + id);
  const PagePoint origin = editor_.inputs().origin_page_point;
  ShapePartial partial;
  partial.id = id;
  partial.type = tool().box_shape_type();
  partial.x = snapped(editor_, origin.x);
  partial.y = snapped(editor_, origin.y);
  // A 1 × 1 size means the resize grows the shape from its corner.
  partial.props = Json{{"w", 1}, {"h", 1}};
  editor_.create_shape(partial);
  // Creation can fail; the press then ends with no shape.
  if (editor_.get_shape(id) == nullptr) {
    parent()->transition("idle");
    return;
  }
  editor_.select({id});
  // By default the interaction ends at this tool's id. With a hook, the end is a callback that
  // passes it the new shape's id.
  InteractionEnd end = tool().id();
  if (const BoxCreated& hook = tool().on_create()) {
    end = std::function<void()>([this, hook, id] { hook(editor_, id); });
  }
  editor_.set_current_tool("select.resizing",
                           TransitionInfo{event, std::move(end), CreatingResize{SelectionHandle::bottom_right, mark}});
}

void BoxPointing::on_pointer_up(const PointerEvent&) { create_at_click(); }

// Complete acts like a release.
void BoxPointing::on_complete() { create_at_click(); }

// The shape is created at its type's defaults, and its local bounds give the default size. That
// size is scaled, centred on the press, then snapped. Example: 100 × 100 at zoom 2 in dynamic mode
// gives 50 × 50. A press at (200, 120) gives (175, 95), which grid mode snaps to (180, 100).
void BoxPointing::create_at_click() {
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_box:" + id);
  ShapePartial partial;
  partial.id = id;
  partial.type = tool().box_shape_type();
  editor_.create_shape(partial);
  const ShapeRecord* shape = editor_.get_shape(id);
  if (shape == nullptr) {
    parent()->transition("idle");
    return;
  }
  const Box bounds = editor_.get_shape_local_bounds(*shape);
  const double scale = creation_scale(editor_);
  const double w = bounds.w * scale;
  const double h = bounds.h * scale;
  const PagePoint click = editor_.inputs().origin_page_point;
  ShapePartial placed;
  placed.id = id;
  placed.type = tool().box_shape_type();
  placed.x = snapped(editor_, click.x - w / 2);
  placed.y = snapped(editor_, click.y - h / 2);
  // Size props are written only when scaling changed them.
  if (scale != 1) placed.props = Json{{"w", w}, {"h", h}};
  editor_.update_shape(placed);
  editor_.select({id});
  // Tool lock keeps the box tool for the next shape; otherwise the select tool takes over.
  if (editor_.dispatcher().is_tool_lock_in_effect()) {
    parent()->transition("idle");
  } else {
    editor_.set_current_tool("select");
  }
}

// Cancel and interrupt return to idle without making a shape.
void BoxPointing::on_cancel() { parent()->transition("idle"); }

void BoxPointing::on_interrupt() { parent()->transition("idle"); }

}  // namespace penvas
