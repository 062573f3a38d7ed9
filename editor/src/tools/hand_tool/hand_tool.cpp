#include "tools/hand_tool/hand_tool.hpp"

#include "camera/slide.hpp"
#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "editor/editor.hpp"
#include "editor/page_content_bounds.hpp"
#include "input/input_state.hpp"
#include "input/points.hpp"

#include <algorithm>
#include <optional>

namespace penvas {

HandTool::HandTool(Editor& editor) : StateNode("hand", StateNodeType::branch, "idle"), editor_(editor) {
  set_lockable(false);
  emplace_child<HandIdle>(editor);
  emplace_child<HandDragging>(editor);
}

namespace {

// Acting only once the click sequence has settled keeps a triple click from
// zooming in on its way to zooming out.
constexpr ClickPhase kZoomPhase = ClickPhase::settle;

CameraMoveOptions zoom_animation() {
  CameraMoveOptions options;
  options.animation = CameraAnimation{};
  options.animation->duration_ms = 220;
  return options;
}

ViewportPoint pointer_in_viewport(Editor& editor) {
  return screen_to_viewport(editor.inputs().current_screen_point, editor.camera().viewport_screen_bounds());
}


}  // namespace

void HandTool::on_double_click(const ClickEvent& event) {
  if (event.phase == kZoomPhase) editor_.camera().zoom_in(pointer_in_viewport(editor_), zoom_animation());
}

void HandTool::on_triple_click(const ClickEvent& event) {
  if (event.phase == kZoomPhase) editor_.camera().zoom_out(pointer_in_viewport(editor_), zoom_animation());
}

void HandTool::on_quadruple_click(const ClickEvent& event) {
  if (event.phase != kZoomPhase) return;
  if (editor_.camera().zoom_level() == 1) {
    editor_.camera().zoom_to_fit(current_page_content_bounds(editor_), zoom_animation());
  } else {
    editor_.camera().reset_zoom(pointer_in_viewport(editor_), zoom_animation());
  }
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
