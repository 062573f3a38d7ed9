#include "tools/hand_tool/hand_tool.hpp"

#include "camera/slide.hpp"
#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "tools/input_state.hpp"
#include "tools/points.hpp"

namespace penvas {

HandTool::HandTool(Editor& editor) : StateNode("hand", StateNodeType::branch, "idle") {
  set_lockable(false);
  emplace_child<HandIdle>(editor);
  emplace_child<HandDragging>(editor);
}

void HandIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("grab"); }

void HandIdle::on_pointer_down(const PointerEvent& event) {
  editor_.camera().stop_camera_animation();
  parent()->transition("dragging", TransitionInfo{event, {}, {}});
}

void HandIdle::on_cancel() { editor_.set_current_tool("select"); }

void HandDragging::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("grabbing"); }

void HandDragging::on_pointer_move(const PointerEvent&) {
  const InputState& inputs = editor_.inputs();
  editor_.camera().pan_by_screen_delta(inputs.current_screen_point - inputs.previous_screen_point);
}

void HandDragging::on_pointer_up(const PointerEvent&) {
  editor_.camera().slide_camera(slide_after_pan(editor_.inputs().pointer_velocity));
  parent()->transition("idle");
}

void HandDragging::on_cancel() { parent()->transition("idle"); }

void HandDragging::on_interrupt() { parent()->transition("idle"); }

}  // namespace penvas
