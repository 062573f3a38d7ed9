#pragma once

// The select tool: picking shapes by click, shift-click and box, moving them
// by drag (in and out of frames on the way), deleting, nudging and clearing
// the selection from the keyboard, and starting text editing on a double
// click, resizing and rotating by the handles around the selection.

#include "camera/page_box.hpp"
#include "editor/selection_box.hpp"
#include "editor/transform.hpp"
#include "tools/scribble_trails.hpp"
#include "tools/select_tool/handles.hpp"
#include "tools/select_tool/hover.hpp"
#include "tools/select_tool/snapping/bounds_snapping.hpp"
#include "input/state_node.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;
struct ShapeRecord;

class SelectTool : public StateNode {
 public:
  explicit SelectTool(Editor& editor);

 protected:
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;

 private:
  ScribbleTrails trails_;
};

// The shape the select tool treats as under the pointer, or null.
[[nodiscard]] const ShapeRecord* select_tool_shape_at(Editor& editor, PagePoint point);

class SelectIdle : public StateNode {
 public:
  explicit SelectIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor), hover_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_double_click(const ClickEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_repeat(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_cancel() override;

 private:
  void nudge(const KeyEvent& event, bool first);
  // Tab and Shift+Tab, and the arrows with the accelerator key.
  void select_adjacent(const KeyEvent& event);
  void press_enter();
  // A double click on a resize handle of the only selected shape: its util's
  // edge or corner action, else editing.
  void double_click_resize_handle(SelectionHandle handle);
  // A double click on a shape's own handle: its util's action, else editing.
  void double_click_shape_handle(const std::string& shape_id, const std::string& handle_id);
  Editor& editor_;
  HoverTracker hover_;
  bool nudging_ = false;
  // Enter acts on release, and only on a selection that was there at the press.
  bool enter_armed_ = false;
};

// Pressed on empty canvas (or on a locked shape): a click clears the
// selection, a drag draws a selection box.
class SelectPointingCanvas : public StateNode {
 public:
  explicit SelectPointingCanvas(Editor& editor) : StateNode("pointing_canvas", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  Editor& editor_;
};

// Pressed on a shape: selected at once unless the decision needs the release
// (already selected, or toggling with Shift).
class SelectPointingShape : public StateNode {
 public:
  explicit SelectPointingShape(Editor& editor) : StateNode("pointing_shape", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_long_press(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void start_translating(const PointerEvent& event);
  Editor& editor_;
  std::string shape_id_;
  bool selected_on_enter_ = false;
};

// Pressed inside the box of a multiple selection.
class SelectPointingSelection : public StateNode {
 public:
  explicit SelectPointingSelection(Editor& editor)
      : StateNode("pointing_selection", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_pointer_move(const PointerEvent& event) override;
  void on_long_press(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  Editor& editor_;
};

// Moving the selection with the pointer; one undo step per drag.
class SelectTranslating : public StateNode {
 public:
  explicit SelectTranslating(Editor& editor) : StateNode("translating", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  // Scrolls the canvas while the pointer is held near its edge.
  void on_tick(const TickEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  struct Moving {
    std::string id;
    PagePoint page_origin;
    // Where the shape sat before the drag, so that it returns there.
    std::string parent_id;
    std::string index;
  };
  void take_snapshot();
  // Alt held copies the selection and moves the copies; let go, the copies
  // go and the originals move again.
  void sync_cloning();
  void start_cloning();
  void stop_cloning();
  [[nodiscard]] Vec2 snap_nudge(Vec2 movement, AxisLocks locks);
  void update();
  void update_drop_target();
  [[nodiscard]] std::optional<std::string> drop_target_at(PagePoint point) const;
  using DropHook = void (ShapeUtil::*)(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const;
  // Tells the frame under the moving shapes how they move onto, over or off it.
  void tell_drop_target(DropHook hook, const std::string& target_id);
  void finish();
  Editor& editor_;
  std::string mark_;
  std::vector<Moving> moving_;
  std::optional<std::string> drop_target_;
  std::vector<std::string> originals_;
  std::vector<std::string> clones_;
  bool cloning_ = false;
  // The page could not take the copies: stays a move until Alt is let go.
  bool clone_refused_ = false;
  // The moving shapes' page bounds and snap points at the press.
  Box start_bounds_;
  std::vector<PagePoint> start_snap_points_;
  // The moving shapes as the drag (or the latest copy of them) began.
  std::vector<ShapeRecord> initial_;
  Vec2 applied_;
  SnapScene scene_;
  std::optional<PageBox> scene_view_;
};

// Drawing a selection box: the selection is what the box touches. Alt
// switches to scribble selection and back; both remember the selection from
// before the drag, which they pass each other in the transition details.
class SelectBrushing : public StateNode {
 public:
  explicit SelectBrushing(Editor& editor) : StateNode("brushing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  // Scrolls the canvas while the pointer is held near its edge.
  void on_tick(const TickEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  // Alt hands over to scribble selection unless the drag is ending.
  void update(bool may_switch = true);
  Editor& editor_;
  std::vector<std::string> initial_selection_;
};

// Selecting what a trail drawn with the pointer crosses (Alt while brushing).
class SelectScribbleBrushing : public StateNode {
 public:
  SelectScribbleBrushing(Editor& editor, ScribbleTrails& trails)
      : StateNode("scribble_brushing", StateNodeType::leaf), editor_(editor), trails_(trails) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void extend();
  void update_selection();
  Editor& editor_;
  ScribbleTrails& trails_;
  std::string scribble_id_;
  std::vector<std::string> initial_selection_;
  std::vector<std::string> excluded_frames_;
  std::vector<std::string> crossed_;
  PagePoint previous_;
};

// Pressed on a resize or a rotate handle: a drag (or a long press) starts
// `drag_state` with that handle, a release goes back to idle.
class SelectPointingHandle : public StateNode {
 public:
  SelectPointingHandle(Editor& editor, std::string id, std::string drag_state)
      : StateNode(std::move(id), StateNodeType::leaf), editor_(editor), drag_state_(std::move(drag_state)) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_long_press(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void start(const PointerEvent& event);
  Editor& editor_;
  std::string drag_state_;
  SelectionHandle handle_ = SelectionHandle::bottom_right;
  InteractionEnd end_;
};

// Dragging a resize handle; one undo step per drag, Escape puts everything
// back as it was at the press.
class SelectResizing : public StateNode {
 public:
  explicit SelectResizing(Editor& editor) : StateNode("resizing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  // Scrolls the canvas while the pointer is held near its edge.
  void on_tick(const TickEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  struct Resized {
    ShapeRecord shape;
    Box bounds;
    Mat page_transform;
    bool aspect_locked = false;
  };
  // A child of a resized frame: held at its page position while the
  // accelerator key is down, else carried along with the frame.
  struct Carried {
    std::string id;
    std::string frame_id;
    PagePoint local;
    PagePoint page_origin;
  };
  void update();
  // Where the dragged sides land on other shapes' snap points, as a nudge
  // to the handle's page movement.
  [[nodiscard]] Vec2 snap_nudge(Vec2 drag, bool from_centre, bool aspect_locked);
  void pin_frame_children(bool pin);
  [[nodiscard]] std::vector<ShapeRecord> initial_records() const;
  void finish();
  Editor& editor_;
  std::string mark_;
  SelectionHandle handle_ = SelectionHandle::bottom_right;
  InteractionEnd end_;
  std::vector<Resized> shapes_;
  std::vector<Carried> carried_;
  RotatedBox box_;
  PagePoint handle_offset_;
  bool can_deform_ = true;
  bool single_text_ = false;
  std::size_t selected_count_ = 0;
  SnapScene scene_;
  std::optional<PageBox> scene_view_;
};

// Dragging a rotate handle: the selection turns about its centre.
class SelectRotating : public StateNode {
 public:
  explicit SelectRotating(Editor& editor) : StateNode("rotating", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  // Scrolls the canvas while the pointer is held near its edge.
  void on_tick(const TickEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  struct Turned {
    std::string id;
    PagePoint page_position;
    double rotation = 0;
  };
  void update(bool final);
  void finish();
  Editor& editor_;
  std::string mark_;
  SelectionHandle handle_ = SelectionHandle::top_right_rotate;
  InteractionEnd end_;
  std::vector<Turned> shapes_;
  std::vector<ShapeRecord> initial_;
  double shared_rotation_ = 0;
  PagePoint centre_;
  double initial_angle_ = 0;
};

// Where a drag borrowed from another tool goes when it ends: back to that
// tool when tool lock keeps it, into the callback, else the select tool's idle.
void end_transform_interaction(Editor& editor, StateNode& select, const InteractionEnd& end);

}  // namespace penvas
