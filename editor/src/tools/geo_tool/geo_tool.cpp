/*
 * Implements the geo tool as two states, idle and pointing. A press enters pointing. A drag there
 * creates a 1×1 shape at the snapped press point and hands the drag to the select tool's resizing
 * state. A release or complete instead creates a default-size shape centred on the press. Both
 * paths mark a history stopping point first and fall back to idle if the page rejects the shape.
 */
#include "tools/geo_tool/geo_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "tools/select_tool/handles.hpp"

#include <cmath>
#include <string>

namespace penvas {

namespace {

constexpr double kGridSize = 10;

// Rounds to the nearest multiple of 10, only in grid mode; for example, 37 becomes 40 and 34
// becomes 30.
double snapped(const Editor& editor, double value) {
  return editor.get_instance_state().isGridMode ? std::round(value / kGridSize) * kGridSize : value;
}

// New shapes keep one size on screen in dynamic size mode.
double creation_scale(Editor& editor) {
  // At zoom 2 this gives 0.5, so the shape's scale halves and it shows at the same screen size as
  // at zoom 1.
  return editor.user_preferences().effective().is_dynamic_size_mode ? 1 / editor.camera().zoom_level() : 1.0;
}

// Creates the shape and selects it; answers whether the page took it.
bool create_geo(Editor& editor, const std::string& id, PagePoint at, double w, double h, double scale) {
  ShapePartial partial;
  partial.id = id;
  partial.type = "geo";
  partial.x = at.x;
  partial.y = at.y;
  partial.props = Json{{"w", w}, {"h", h}, {"scale", scale}};
  editor.create_shape(partial);
  // Creation can fail to add the shape, so success is checked by looking the id up again.
  if (editor.get_shape(id) == nullptr) return false;
  editor.select({id});
  return true;
}

}  // namespace

// Any kind other than star and cloud gets the struct's 200 × 200 default.
GeoDefaultSize geo_default_size(std::string_view kind) {
  if (kind == "star") return {200, 190};
  if (kind == "cloud") return {300, 180};
  return {};
}

GeoTool::GeoTool(Editor& editor) : StateNode("geo", StateNodeType::branch, "idle") {
  set_shape_type("geo");
  emplace_child<GeoIdle>(editor);
  emplace_child<GeoPointing>(editor);
}

// ---- idle --------------------------------------------------------------------

void GeoIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

void GeoIdle::on_pointer_down(const PointerEvent& event) {
  parent()->transition("pointing", TransitionInfo{event, {}, {}});
}

void GeoIdle::on_key_down(const KeyEvent& event) {
  if (event.key != "Enter") return;
  const auto& selected = editor_.get_selected_shape_ids();
  // Enter only starts editing when exactly one shape is selected and it can be edited; otherwise
  // it does nothing here.
  if (selected.size() != 1) return;
  const ShapeRecord* shape = editor_.get_shape(selected.front());
  if (shape == nullptr || !editor_.can_edit_shape(*shape)) return;
  const std::string id = shape->id;
  editor_.set_current_tool("select");
  editor_.mark_history_stopping_point("editing shape");
  editor_.set_editing_shape(id);
}

void GeoIdle::on_cancel() { editor_.set_current_tool("select"); }

// ---- pointing ----------------------------------------------------------------

void GeoPointing::on_pointer_move(const PointerEvent& event) {
  // Creation waits until the inputs report a drag, so small jitter stays in pointing and the
  // release still counts as a click.
  if (editor_.inputs().is_dragging) start_sizing(event);
}

void GeoPointing::start_sizing(const PointerEvent& event) {
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_geo:" + id);
  const PagePoint origin = editor_.inputs().origin_page_point;
  // Only the press point is snapped; the resize that follows sets the size.
  const PagePoint at{snapped(editor_, origin.x), snapped(editor_, origin.y)};
  // Handing over the bottom_right handle lets the continuing drag size the new 1×1 shape from its
  // far corner.
  if (!create_geo(editor_, id, at, 1, 1, creation_scale(editor_))) {
    parent()->transition("idle");
    return;
  }
  // The select tool's resize sizes it from here; it comes back to this tool
  // afterwards when the tool is locked.
  editor_.set_current_tool("select.resizing",
                           TransitionInfo{event, std::string("geo"), SelectionHandle::bottom_right});
}

void GeoPointing::on_pointer_up(const PointerEvent&) { create_at_click(); }

void GeoPointing::on_complete() { create_at_click(); }

void GeoPointing::create_at_click() {
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_geo:" + id);
  const double scale = creation_scale(editor_);
  // The next-shape style picks the kind. For example, a star at scale 1 clicked at (500,500) is
  // 200×190 with top-left (400,405); in grid mode that snaps to (400,410).
  const GeoDefaultSize size = geo_default_size(editor_.get_style_for_next_shape("penvas:geo"));
  const double w = size.w * scale;
  const double h = size.h * scale;
  const PagePoint click = editor_.inputs().origin_page_point;
  const PagePoint at{snapped(editor_, click.x - w / 2), snapped(editor_, click.y - h / 2)};
  if (!create_geo(editor_, id, at, w, h, scale)) {
    parent()->transition("idle");
    return;
  }
  // With tool lock the tool stays ready for the next shape; otherwise the select tool takes over,
  // with the new shape selected.
  if (editor_.dispatcher().is_tool_lock_in_effect()) {
    parent()->transition("idle");
  } else {
    editor_.set_current_tool("select");
  }
}

// Pointing creates nothing before a drag or release, so cancel and interrupt only need to go back
// to idle.
void GeoPointing::on_cancel() { parent()->transition("idle"); }

void GeoPointing::on_interrupt() { parent()->transition("idle"); }

}  // namespace penvas
