#pragma once

// Dragging one of a shape's own handles (an arrow's ends and middle, a
// line's points): the handle follows the pointer, snappable handles snap to
// what is near or to the grid, its util reshapes the shape, Escape puts it
// back. Tools that create a shape by dragging its handle (the arrow tool)
// borrow this state and get the pointer back when it ends.

#include "shapes/shape_util.hpp"
#include "input/state_node.hpp"

#include <optional>
#include <string>

namespace penvas {

class Editor;

// What a handle drag starts from (TransitionInfo::details).
struct ShapeHandleGrab {
  std::string shape_id;
  std::string handle_id;
  // The shape was made by this drag: its creation mark is `mark`.
  bool creating = false;
  std::string mark;
  bool is_precise = false;
};

// The handle of the only selected shape under the page point, if any.
[[nodiscard]] std::optional<ShapeHandleGrab> shape_handle_at(Editor& editor, PagePoint point);

// Pressed on a shape's handle: a drag starts dragging it, a release selects
// nothing new and goes back to idle.
class SelectPointingShapeHandle : public StateNode {
 public:
  explicit SelectPointingShapeHandle(Editor& editor)
      : StateNode("pointing_shape_handle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_long_press(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void start(const PointerEvent& event);
  Editor& editor_;
  ShapeHandleGrab grab_;
};

class SelectDraggingHandle : public StateNode {
 public:
  explicit SelectDraggingHandle(Editor& editor) : StateNode("dragging_handle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void update();
  // Precise when the end rests on its target long enough or moves slowly.
  void track_precision();
  // Snapped to what is near (with the snap key) or to the grid.
  [[nodiscard]] Vec2 snapped_point(const ShapeRecord& shape, const ShapeHandle& moved);
  void finish();
  void roll_back();
  Editor& editor_;
  ShapeHandleGrab grab_;
  InteractionEnd end_;
  std::optional<ShapeRecord> initial_;
  ShapeHandle handle_;
  Vec2 other_end_;
  bool precise_ = false;
  std::optional<std::string> target_;
  double target_since_ms_ = 0;
};

}  // namespace penvas
