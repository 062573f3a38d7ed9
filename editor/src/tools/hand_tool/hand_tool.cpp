/*
 * Implements the hand tool as a branch with idle and dragging states. Multi-click handlers on the
 * branch zoom the camera. A press stops any camera animation and enters dragging. Dragging pans by
 * each move's screen delta, and on release starts a slide from the pointer velocity. The tool
 * cannot be locked.
 */
#include "tools/hand_tool/hand_tool.hpp"

#include "camera/slide.hpp"
#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "editor/editor.hpp"
#include "editor/page_content_bounds.hpp"
#include "input/input_state.hpp"
#include "input/points.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>
#include <optional>

namespace penvas {

namespace {

// Acting only once the click sequence has settled keeps a triple click from
// zooming in on its way to zooming out.
constexpr ClickPhase kZoomPhase = ClickPhase::settle;

// Every zoom uses this 220 ms animation; the other option fields keep their defaults.
CameraMoveOptions zoom_animation() {
  CameraMoveOptions options;
  options.animation = CameraAnimation{};
  options.animation->duration_ms = 220;
  return options;
}

// Turns the pointer's current screen point into viewport coordinates, which is the space the zoom
// calls anchor on.
ViewportPoint pointer_in_viewport(Editor& editor) {
  return screen_to_viewport(editor.inputs().current_screen_point, editor.camera().viewport_screen_bounds());
}

}  // namespace

void HandTool::on_double_click(const ClickEvent& event) {
  // Each handler acts only in the settle phase, so one gesture zooms once.
  if (event.phase == kZoomPhase) editor_.camera().zoom_in(pointer_in_viewport(editor_), zoom_animation());
}

void HandTool::on_triple_click(const ClickEvent& event) {
  if (event.phase == kZoomPhase) editor_.camera().zoom_out(pointer_in_viewport(editor_), zoom_animation());
}

void HandTool::on_quadruple_click(const ClickEvent& event) {
  if (event.phase != kZoomPhase) return;
  // Only a zoom of exactly 1 fits the page content; any other zoom level resets the zoom about the
  // pointer instead.
  if (editor_.camera().zoom_level() == 1) {
    editor_.camera().zoom_to_fit(current_page_content_bounds(editor_), zoom_animation());
  } else {
    editor_.camera().reset_zoom(pointer_in_viewport(editor_), zoom_animation());
  }
}

namespace {

class HandIdle : public ToolState {
 public:
  // Cancel in idle leaves for the select tool.
  explicit HandIdle(Editor& editor) : ToolState("idle", editor, {.cancel = Ending::to_select_tool}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override { editor_.set_cursor("grab"); }
  void on_pointer_down(const PointerEvent& event) override {
    // A running animation or slide is stopped first so it cannot keep moving the camera against
    // the drag.
    editor_.camera().stop_camera_animation();
    parent()->transition("dragging", TransitionInfo{event, {}, {}});
  }
};

class HandDragging : public ToolState {
 public:
  // Cancel or interrupt mid-drag only returns to idle; the pan already made stays.
  explicit HandDragging(Editor& editor)
      : ToolState("dragging", editor, {.cancel = Ending::to_idle, .interrupt = Ending::to_idle}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override { editor_.set_cursor("grabbing"); }
  void on_pointer_move(const PointerEvent&) override {
    const InputState& inputs = editor_.inputs();
    // Using the difference from the previous screen point means each move pans by its own step
    // only.
    editor_.camera().pan_by_screen_delta(inputs.current_screen_point - inputs.previous_screen_point);
  }
  void on_pointer_up(const PointerEvent&) override {
    // The release velocity feeds the slide, so the view glides on after the pointer lifts.
    editor_.camera().slide_camera(slide_after_pan(editor_.inputs().pointer_velocity));
    parent()->transition("idle");
  }
};

}  // namespace

HandTool::HandTool(Editor& editor) : StateNode("hand", StateNodeType::branch, "idle"), editor_(editor) {
  // The tool is marked non-lockable.
  set_lockable(false);
  emplace_child<HandIdle>(editor);
  emplace_child<HandDragging>(editor);
}

}  // namespace penvas
