/*
 * Runs the select tool as a branch state node that starts in idle, together with the pointing
 * states that decide what a press means. Idle reads each press and hands over to a child state,
 * checking a shape's own handle first, then selection handles, arrow labels, a shape, the box of a
 * multiple selection, and finally empty canvas. The pointing states become a drag (translating or
 * brushing) once the pointer drags or is long-pressed; on release they apply the click rule and
 * return to idle. Idle also handles hovering, double clicks, and keys for Enter, Tab, accelerated
 * arrows, Delete and arrow nudges. Each change to the selection or the shapes is preceded by a
 * history stopping point, and the tool owns the scribble trails and ticks them.
 */
#include "tools/select_tool/select_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/adjacent_shape.hpp"
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/dragging_handle.hpp"
#include "tools/select_tool/pointing_arrow_label.hpp"
#include "tools/select_tool/util_hooks.hpp"
#include "tools/text_tool/create_text.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>

namespace penvas {

namespace {

bool is_selected(Editor& editor, const std::string& id) {
  const auto& selected = editor.get_selected_shape_ids();
  return std::find(selected.begin(), selected.end(), id) != selected.end();
}

// A shape counts as locked when it or any of its ancestors is locked.
bool is_locked(Editor& editor, const ShapeRecord& shape) {
  return shape.isLocked || editor.has_locked_ancestor(shape);
}

// Whether the point lies in the page bounds of a selection of several shapes.
bool in_selection_box(Editor& editor, PagePoint point) {
  // With fewer than two shapes selected there is no selection box here, so a single shape is
  // handled as a shape.
  const auto& selected = editor.get_selected_shape_ids();
  if (selected.size() < 2) return false;
  std::optional<Box> all;
  for (const auto& id : selected) {
    const auto b = editor.get_shape_page_bounds(id);
    if (!b) continue;
    if (!all) {
      all = b;
      continue;
    }
    // Takes the union of the boxes. Example: {0,0,10,10} and {5,5,10,10} give {0,0,15,15}.
    const double x0 = std::min(all->x, b->x), y0 = std::min(all->y, b->y);
    const double x1 = std::max(all->x + all->w, b->x + b->w), y1 = std::max(all->y + all->h, b->y + b->h);
    all = Box{x0, y0, x1 - x0, y1 - y0};
  }
  // The edges count as inside. The result is false when no selected shape had bounds.
  return all && point.x >= all->x && point.x <= all->x + all->w && point.y >= all->y && point.y <= all->y + all->h;
}

// The click rule on release over canvas or selection: toggle with Shift,
// else select the shape under the pointer, else clear.
void apply_click(Editor& editor, PagePoint point) {
  const ShapeRecord* shape = select_tool_shape_at(editor, point);
  const InputState& in = editor.inputs();
  // Alt cancels toggling, so Shift+Alt acts as a plain click.
  const bool toggling = (in.shift_key || in.accel_key()) && !in.alt_key;
  if (shape != nullptr) {
    const std::string id = shape->id;
    if (toggling) {
      // The label is chosen before the toggle, because selecting or deselecting changes what
      // is_selected reports.
      editor.mark_history_stopping_point(is_selected(editor, id) ? "deselecting shape" : "shift selecting shape");
      if (is_selected(editor, id)) {
        editor.deselect({id});
      } else {
        auto next = editor.get_selected_shape_ids();
        next.push_back(id);
        editor.select(next);
      }
    } else {
      editor.mark_history_stopping_point("selecting shape");
      editor.select({id});
    }
  } else if (!toggling && !editor.get_selected_shape_ids().empty()) {
    editor.mark_history_stopping_point("selecting none");
    editor.select_none();
  }
}

}  // namespace

const ShapeRecord* select_tool_shape_at(Editor& editor, PagePoint point) {
  // The screen-pixel margin is scaled to page units by the zoom level.
  HitTestOptions options = HitTestOptions::with_margin(kHitTestMargin / editor.camera().zoom_level());
  // Labels are hit-tested only while some shape is being edited.
  options.hit_labels = editor.get_editing_shape_id().has_value();
  if (const ShapeRecord* shape = editor.hit_testing().get_shape_at_point(point, options)) return shape;
  // Falls back to a selected shape under the point when the general hit test finds nothing.
  return editor.hit_testing().get_selected_shape_at_point(point);
}

void SelectTool::on_exit(const TransitionInfo&, std::string_view) { trails_.reset(); }

void SelectTool::on_tick(const TickEvent& event) { trails_.tick(event.elapsed_ms); }

namespace {

// --- idle ----------------------------------------------------------------------

class SelectIdle : public ToolState {
 public:
  explicit SelectIdle(Editor& editor) : ToolState("idle", editor), hover_(editor) {}

 protected:
  // Clearing enter_armed_ stops an Enter pressed in another state from acting on its release here.
  void on_enter(const TransitionInfo&, std::string_view) override {
    editor_.set_cursor("default", 0);
    enter_armed_ = false;
    hover_.refresh();
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    hover_.stop();
    editor_.set_hovered_shape(std::nullopt);
  }
  void on_tick(const TickEvent&) override { hover_.tick(); }
  void on_pointer_down(const PointerEvent& event) override {
    const auto& editing = editor_.get_editing_shape_id();
    if (editing) {
      // A press on the shape being edited is left to that shape. A press elsewhere ends editing
      // and is then handled as usual.
      const bool on_editing_shape = event.target.kind == TargetKind::shape && event.target.shape_id == *editing;
      if (on_editing_shape) return;
      editor_.set_editing_shape(std::nullopt);
    }
    const PagePoint point = editor_.inputs().current_page_point;
    // A shape's own handles (an arrow's ends) lie over everything else.
    if (!editor_.inputs().accel_key()) {
      // Holding the accelerator key skips shape handles, so the press can reach a selection handle
      // or brushing instead.
      if (auto grab = shape_handle_at(editor_, point)) {
        parent()->transition("pointing_shape_handle", TransitionInfo{event, {}, *grab});
        return;
      }
    }
    // Handles lie over the shapes (and partly outside the selection).
    std::optional<SelectionHandle> handle;
    // A selection target names its handle by string. For canvas or shape targets the handle is
    // found by hit testing at the point.
    if (event.target.kind == TargetKind::selection) handle = selection_handle_from_string(event.target.handle);
    if (!handle && (event.target.kind == TargetKind::canvas || event.target.kind == TargetKind::shape)) {
      handle = selection_handle_at(editor_, point);
    }
    if (handle) {
      const TransitionInfo info{event, {}, *handle};
      // The accelerator key with a handle starts brushing instead of resizing or rotating.
      if (editor_.inputs().accel_key()) {
        parent()->transition("brushing", info);
      } else {
        parent()->transition(is_rotate_handle(*handle) ? "pointing_rotate_handle" : "pointing_resize_handle", info);
      }
      return;
    }
    const ShapeRecord* shape = nullptr;
    if (event.target.kind == TargetKind::shape) shape = editor_.get_shape(event.target.shape_id);
    // A press the page aims at a shape that is gone meanwhile falls through to
    // the canvas, and so does one on a locked shape.
    if (shape == nullptr && event.target.kind != TargetKind::canvas && event.target.kind != TargetKind::shape) return;
    // Hit testing finds a shape under a canvas target, or one to use in place of a vanished shape.
    if (shape == nullptr) shape = select_tool_shape_at(editor_, point);
    const TransitionInfo info{event, {}, {}};
    // A locked shape falls through to the selection box or canvas cases.
    if (shape != nullptr && !is_locked(editor_, *shape)) {
      if (pressed_arrow_label(editor_, *shape, point)) {
        parent()->transition("pointing_arrow_label", TransitionInfo{event, {}, shape->id});
        return;
      }
      // A selected shape inside a multiple-selection box is treated as the box, so a drag moves
      // the whole selection.
      if (in_selection_box(editor_, point) && is_selected(editor_, shape->id)) {
        parent()->transition("pointing_selection", info);
        return;
      }
      parent()->transition("pointing_shape", TransitionInfo{event, {}, shape->id});
      return;
    }
    if (in_selection_box(editor_, point)) {
      parent()->transition("pointing_selection", info);
      return;
    }
    parent()->transition("pointing_canvas", info);
  }
  void on_pointer_move(const PointerEvent&) override {
    // Hover and the cursor do not change while the pointer is pressed.
    if (editor_.inputs().is_pointing) return;
    hover_.pointer_moved();
    const auto handle = selection_handle_at(editor_, editor_.inputs().current_page_point);
    if (!handle) {
      editor_.set_cursor("default", 0);
      return;
    }
    // The cursor is turned by the selection's rotation so that it lines up with the rotated
    // handle.
    editor_.set_cursor(handle_cursor(*handle), selection_rotated_page_bounds(editor_)->rotation);
  }
  void on_double_click(const ClickEvent& event) override {
    // Reacts only to the up phase of a double click, and not at all with Shift held or in
    // read-only mode.
    if (event.phase != ClickPhase::up || editor_.inputs().shift_key || editor_.is_readonly()) return;
    const EventTarget& target = event.pointer.target;
    if (target.kind == TargetKind::canvas || target.kind == TargetKind::selection) {
      const auto handle = target.kind == TargetKind::selection ? selection_handle_from_string(target.handle)
                                                               : selection_handle_at(editor_, editor_.inputs().current_page_point);
      // Double clicks on rotate handles fall through to the shape and canvas cases.
      if (handle && !is_rotate_handle(*handle)) {
        double_click_resize_handle(*handle);
        return;
      }
    }
    if (target.kind == TargetKind::handle) {
      double_click_shape_handle(target.shape_id, target.handle);
      return;
    }
    const ShapeRecord* shape = nullptr;
    if (target.kind == TargetKind::shape) {
      shape = editor_.get_shape(target.shape_id);
    } else if (target.kind == TargetKind::canvas) {
      shape = select_tool_shape_at(editor_, editor_.inputs().current_page_point);
    } else {
      return;
    }
    if (shape != nullptr && !is_locked(editor_, *shape)) {
      const ShapeUtil& util = editor_.shape_utils().of(shape->type());
      // The util's double-click change comes first. If it changes nothing, the shape enters
      // editing when that is allowed.
      if (apply_util_change(editor_, util.on_double_click(editor_, *shape), "double click shape")) return;
      if (editor_.can_edit_shape(*shape)) editor_.set_editing_shape(shape->id);
      return;
    }
    // A double click on empty canvas, or on a locked shape, creates a text shape anchored top-left
    // at the pointer and starts editing it.
    editor_.mark_history_stopping_point("creating text shape");
    NewText text;
    text.point = editor_.inputs().current_page_point;
    text.placement = TextPlacement::top_left;
    if (const auto id = create_text(editor_, text)) editor_.set_editing_shape(*id);
  }
  void on_key_down(const KeyEvent& event) override {
    if (editor_.get_editing_shape_id()) return;
    if (event.key == "Enter") {
      // Enter is armed only if something is selected when the key goes down.
      enter_armed_ = !editor_.get_selected_shape_ids().empty();
      return;
    }
    // The accelerator key with an arrow moves the selection to an adjacent shape, while a bare
    // arrow falls through to nudge.
    if (event.key.starts_with("Arrow") && editor_.inputs().accel_key()) {
      select_adjacent(event);
      return;
    }
    if (event.key == "Delete" || event.key == "Backspace") {
      std::vector<std::string> ids;
      for (const auto& id : editor_.get_selected_shape_ids()) {
        const ShapeRecord* shape = editor_.get_shape(id);
        if (shape != nullptr && !is_locked(editor_, *shape)) ids.push_back(id);
      }
      // After locked shapes are removed, nothing remaining or read-only mode means no deletion and
      // no undo step.
      if (ids.empty() || editor_.is_readonly()) return;
      editor_.mark_history_stopping_point("delete shapes");
      editor_.delete_shapes(ids);
      return;
    }
    nudge(event, true);
  }
  void on_key_repeat(const KeyEvent& event) override {
    if (editor_.get_editing_shape_id()) return;
    // Holding Tab, or an accelerated arrow, keeps stepping through adjacent shapes. Tab itself
    // acts on release, not on the first press.
    if (event.key == "Tab" || (event.key.starts_with("Arrow") && editor_.inputs().accel_key())) {
      select_adjacent(event);
      return;
    }
    // A repeat marks history only when no nudge is already running, so one held arrow forms a
    // single undo step.
    nudge(event, !nudging_);
  }
  void on_key_up(const KeyEvent& event) override {
    if (event.key == "Tab") {
      if (!editor_.get_editing_shape_id()) select_adjacent(event);
      return;
    }
    if (event.key == "Enter") {
      const bool armed = enter_armed_;
      enter_armed_ = false;
      if (armed && !editor_.get_editing_shape_id()) press_enter();
      return;
    }
    if (!event.key.starts_with("Arrow")) return;
    const auto& keys = editor_.inputs().keys;
    // Nudging ends only when no arrow key is still held. isChangingStyle is then set back to
    // false.
    const bool arrow_held = std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return k.starts_with("Arrow"); });
    if (!arrow_held && nudging_) {
      nudging_ = false;
      editor_.update_instance_state(Json{{"isChangingStyle", false}});
    }
  }
  void on_cancel() override {
    // The first cancel ends editing, and the next one clears the selection.
    if (editor_.get_editing_shape_id()) {
      editor_.set_editing_shape(std::nullopt);
    } else if (!editor_.get_selected_shape_ids().empty()) {
      editor_.mark_history_stopping_point("clearing selection");
      editor_.select_none();
    }
  }

 private:
  void nudge(const KeyEvent& event, bool first) {
    if (!event.key.starts_with("Arrow") || editor_.is_readonly()) return;
    const InputState& in = editor_.inputs();
    if (in.accel_key()) return;
    // Checks both the held keys and this event's code, so the key just pressed counts. Example:
    // Left and Up held with Shift give (-10,-10); opposite keys cancel to 0, which ends the nudge.
    const auto held = [&](std::string_view code) { return in.keys.contains(std::string(code)) || event.code == code; };
    double dx = 0, dy = 0;
    if (held("ArrowLeft")) dx -= 1;
    if (held("ArrowRight")) dx += 1;
    if (held("ArrowUp")) dy -= 1;
    if (held("ArrowDown")) dy += 1;
    const double step = in.shift_key ? 10 : 1;
    // A copy: the updates below replace the records the selection lives in.
    const std::vector<std::string> selected = editor_.get_selected_shape_ids();
    const bool any_movable = std::any_of(selected.begin(), selected.end(), [&](const std::string& id) {
      const ShapeRecord* shape = editor_.get_shape(id);
      return shape != nullptr && !is_locked(editor_, *shape);
    });
    if (!any_movable || (dx == 0 && dy == 0)) return;
    if (first) editor_.mark_history_stopping_point("nudge shapes");
    nudging_ = true;
    editor_.update_instance_state(Json{{"isChangingStyle", true}});
    editor_.nudge_shapes(selected, Vec2{dx * step, dy * step});
  }
  // Tab and Shift+Tab, and the arrows with the accelerator key.
  void select_adjacent(const KeyEvent& event) {
    const InputState& in = editor_.inputs();
    const auto& selected = editor_.get_selected_shape_ids();
    // Alt turns adjacent selection off.
    if (selected.empty() || in.alt_key) return;
    std::optional<std::string> target;
    if (event.key == "Tab") {
      target = adjacent_shape_id(editor_, in.shift_key ? AdjacentShape::prev : AdjacentShape::next);
    } else if (in.shift_key && (event.key == "ArrowDown" || event.key == "ArrowUp")) {
      // Down into the children of the only selected shape, up to its parent.
      if (selected.size() != 1) return;
      const ShapeRecord* shape = editor_.get_shape(selected.front());
      if (shape == nullptr) return;
      if (event.key == "ArrowUp") {
        // Moving up works only when the parent is a shape, not the page.
        if (editor_.get_shape(shape->parentId) != nullptr) target = shape->parentId;
      } else {
        // Picks the first unlocked child in sorted order.
        for (const auto& id : editor_.get_sorted_child_ids_for_parent(shape->id)) {
          const ShapeRecord* child = editor_.get_shape(id);
          if (child != nullptr && !is_locked(editor_, *child)) {
            target = id;
            break;
          }
        }
      }
    } else {
      const AdjacentShape which = event.key == "ArrowLeft"    ? AdjacentShape::left
                                  : event.key == "ArrowRight" ? AdjacentShape::right
                                  : event.key == "ArrowUp"    ? AdjacentShape::up
                                                              : AdjacentShape::down;
      target = adjacent_shape_id(editor_, which);
    }
    // No undo step for a key that changes nothing.
    if (!target || (selected.size() == 1 && selected.front() == *target)) return;
    editor_.mark_history_stopping_point("select adjacent shape");
    editor_.select({*target});
  }
  void press_enter() {
    const auto selected = editor_.get_selected_shape_ids();
    if (selected.empty()) return;
    // When every selected shape is group-like, Enter selects all of their children together.
    // Groups with no children leave the selection unchanged.
    const bool all_groups = std::all_of(selected.begin(), selected.end(), [&](const std::string& id) {
      const ShapeRecord* shape = editor_.get_shape(id);
      return shape != nullptr && editor_.shape_utils().of(shape->type()).is_group_like(*shape);
    });
    if (all_groups) {
      std::vector<std::string> children;
      for (const auto& id : selected) {
        for (const auto& child : editor_.get_sorted_child_ids_for_parent(id)) children.push_back(child);
      }
      if (children.empty()) return;
      editor_.mark_history_stopping_point("select group children");
      editor_.select(children);
      return;
    }
    // Otherwise Enter edits a shape, and only when exactly one editable shape is selected.
    if (selected.size() != 1) return;
    const ShapeRecord* shape = editor_.get_shape(selected.front());
    if (shape == nullptr || !editor_.can_edit_shape(*shape)) return;
    editor_.mark_history_stopping_point("editing shape");
    editor_.set_editing_shape(shape->id);
  }
  // A double click on a resize handle of the only selected shape: its util's
  // edge or corner action, else editing.
  void double_click_resize_handle(SelectionHandle handle) {
    const auto& selected = editor_.get_selected_shape_ids();
    const ShapeRecord* only = selected.size() == 1 ? editor_.get_shape(selected.front()) : nullptr;
    if (only == nullptr || is_locked(editor_, *only)) return;
    const ShapeUtil& util = editor_.shape_utils().of(only->type());
    const ResizeHandle resize = resize_handle_of(handle);
    // The four side handles count as edges, and every other resize handle counts as a corner.
    const bool edge = resize == ResizeHandle::top || resize == ResizeHandle::right || resize == ResizeHandle::bottom ||
                      resize == ResizeHandle::left;
    const bool changed = edge ? apply_util_change(editor_, util.on_double_click_edge(editor_, *only), "double click edge")
                              : apply_util_change(editor_, util.on_double_click_corner(editor_, *only), "double click corner");
    if (!changed && editor_.can_edit_shape(*only)) editor_.set_editing_shape(only->id);
  }
  // A double click on a shape's own handle: its util's action, else editing.
  void double_click_shape_handle(const std::string& shape_id, const std::string& handle_id) {
    const ShapeRecord* shape = editor_.get_shape(shape_id);
    if (shape == nullptr || is_locked(editor_, *shape)) return;
    const ShapeUtil& util = editor_.shape_utils().of(shape->type());
    // Only handles whose id matches are passed to the util. If none of them changes anything, the
    // code falls back to editing.
    for (const ShapeHandle& handle : util.get_handles(editor_, *shape)) {
      if (handle.id != handle_id) continue;
      if (apply_util_change(editor_, util.on_double_click_handle(editor_, *shape, handle), "double click handle")) return;
    }
    if (editor_.can_edit_shape(*shape)) editor_.set_editing_shape(shape->id);
  }
  HoverTracker hover_;
  bool nudging_ = false;
  // Enter acts on release, and only on a selection that was there at the press.
  bool enter_armed_ = false;
};

// --- pointing_canvas ---------------------------------------------------------------

// Pressed on empty canvas (or on a locked shape): a click clears the
// selection, a drag draws a selection box.
class SelectPointingCanvas : public ToolState {
 public:
  explicit SelectPointingCanvas(Editor& editor) : ToolState("pointing_canvas", editor, kBackToIdle) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    const InputState& in = editor_.inputs();
    // A press on canvas clears the selection at once, unless Shift or the accelerator key is held,
    // which lets the press extend the selection.
    if (in.shift_key || in.accel_key() || editor_.get_selected_shape_ids().empty()) return;
    editor_.mark_history_stopping_point("selecting none");
    editor_.select_none();
  }
  void on_pointer_move(const PointerEvent& event) override {
    // A drag turns into brushing, with the selection already cleared or kept by the rule above.
    if (editor_.inputs().is_dragging) parent()->transition("brushing", TransitionInfo{event, {}, {}});
  }
  void on_pointer_up(const PointerEvent&) override {
    // A release without a drag applies the click rule to whatever lies under the release point.
    apply_click(editor_, editor_.inputs().current_page_point);
    parent()->transition("idle");
  }
};

// --- pointing_shape ------------------------------------------------------------------

// Pressed on a shape: selected at once unless the decision needs the release
// (already selected, or toggling with Shift).
class SelectPointingShape : public ToolState {
 public:
  explicit SelectPointingShape(Editor& editor) : ToolState("pointing_shape", editor, kBackToIdle) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // Idle passes the pressed shape's id. Without it the id is empty and nothing is selected on
    // entry.
    const auto* id = std::any_cast<std::string>(&info.details);
    shape_id_ = id != nullptr ? *id : std::string();
    selected_on_enter_ = false;
    const InputState& in = editor_.inputs();
    // With the accelerator key held, or with the shape already selected, the decision waits for
    // the release.
    if (shape_id_.empty() || in.accel_key() || is_selected(editor_, shape_id_)) return;
    // Shift without Alt adds the shape, while Shift+Alt replaces the selection with it.
    if (in.shift_key && !in.alt_key) {
      editor_.mark_history_stopping_point("shift selecting shape");
      auto next = editor_.get_selected_shape_ids();
      next.push_back(shape_id_);
      editor_.select(next);
    } else {
      editor_.mark_history_stopping_point("selecting shape");
      editor_.select({shape_id_});
    }
    selected_on_enter_ = true;
  }
  void on_pointer_move(const PointerEvent& event) override {
    if (!editor_.inputs().is_dragging) return;
    // An accelerated drag brushes instead of moving shapes.
    if (editor_.inputs().accel_key()) {
      parent()->transition("brushing", TransitionInfo{event, {}, {}});
      return;
    }
    start_translating(event);
  }
  // A long press starts moving even without a drag.
  void on_long_press(const PointerEvent& event) override { start_translating(event); }
  void on_pointer_up(const PointerEvent&) override {
    const InputState& in = editor_.inputs();
    if (const ShapeRecord* pressed = editor_.get_shape(shape_id_)) {
      const ShapeUtil& util = editor_.shape_utils().of(pressed->type());
      // When the util's click change applies, the selection is left as it is.
      if (apply_util_change(editor_, util.on_click(editor_, *pressed), "click shape")) {
        parent()->transition("idle");
        return;
      }
    }
    // A selection made on entry stands. Otherwise the shape under the release point, if unlocked,
    // is used, and the pressed shape is the fallback.
    if (!selected_on_enter_ && editor_.get_shape(shape_id_) != nullptr) {
      const PagePoint point = in.current_page_point;
      const ShapeRecord* hit = select_tool_shape_at(editor_, point);
      const std::string id = hit != nullptr && !is_locked(editor_, *hit) ? hit->id : shape_id_;
      // Shift or the accelerator key toggles the shape. A plain click selects only this shape,
      // unless it is already the only one selected.
      if (in.shift_key || in.accel_key()) {
        if (is_selected(editor_, id)) {
          editor_.mark_history_stopping_point("deselecting shape");
          editor_.deselect({id});
        } else {
          editor_.mark_history_stopping_point("shift selecting shape");
          auto next = editor_.get_selected_shape_ids();
          next.push_back(id);
          editor_.select(next);
        }
      } else if (editor_.get_selected_shape_ids() != std::vector<std::string>{id}) {
        editor_.mark_history_stopping_point("selecting shape");
        editor_.select({id});
      }
    }
    parent()->transition("idle");
  }

 private:
  void start_translating(const PointerEvent& event) {
    // In read-only mode, or if the shape is gone, the press drops back to idle.
    if (editor_.is_readonly() || editor_.get_shape(shape_id_) == nullptr) {
      parent()->transition("idle");
      return;
    }
    // Gives translating something to move when nothing was selected on entry, for example after a
    // long press with the accelerator key.
    if (editor_.get_selected_shape_ids().empty()) editor_.select({shape_id_});
    parent()->transition("translating", TransitionInfo{event, {}, {}});
  }
  std::string shape_id_;
  bool selected_on_enter_ = false;
};

// --- pointing_selection --------------------------------------------------------------

// Pressed inside the box of a multiple selection.
class SelectPointingSelection : public ToolState {
 public:
  explicit SelectPointingSelection(Editor& editor)
      : ToolState("pointing_selection", editor, kBackToIdle) {}

 protected:
  void on_pointer_move(const PointerEvent& event) override {
    if (!editor_.inputs().is_dragging) return;
    // In read-only mode a drag goes back to idle instead of moving shapes.
    parent()->transition(editor_.is_readonly() ? "idle" : "translating", TransitionInfo{event, {}, {}});
  }
  void on_long_press(const PointerEvent& event) override {
    parent()->transition(editor_.is_readonly() ? "idle" : "translating", TransitionInfo{event, {}, {}});
  }
  void on_pointer_up(const PointerEvent&) override {
    apply_click(editor_, editor_.inputs().current_page_point);
    parent()->transition("idle");
  }
};

}  // namespace

// A branch node whose first child state is idle. Every state the children transition to by name is
// added here.
SelectTool::SelectTool(Editor& editor) : StateNode("select", StateNodeType::branch, "idle"), trails_(editor) {
  set_lockable(false);
  emplace_child<SelectIdle>(editor);
  emplace_child<SelectPointingCanvas>(editor);
  emplace_child<SelectPointingShape>(editor);
  add_child(make_select_pointing_arrow_label(editor));
  emplace_child<SelectPointingSelection>(editor);
  add_child(make_select_translating(editor));
  add_child(make_select_brushing(editor));
  add_child(make_select_scribble_brushing(editor, trails_));
  // One factory serves both handle kinds, each given its own state id and the drag state it leads
  // to.
  add_child(make_select_pointing_handle(editor, "pointing_resize_handle", "resizing"));
  add_child(make_select_resizing(editor));
  add_child(make_select_pointing_handle(editor, "pointing_rotate_handle", "rotating"));
  add_child(make_select_rotating(editor));
  add_child(make_select_pointing_shape_handle(editor));
  add_child(make_select_dragging_handle(editor));
}

}  // namespace penvas
