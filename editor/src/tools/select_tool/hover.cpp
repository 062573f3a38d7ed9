/*
 * Picks the shape to highlight under the pointer and paces how often that lookup runs.
 * update_hovered_shape clears the hover while the camera moves, when the pointer is known to be
 * off the canvas, over a selection handle, or over a locked shape. Otherwise it hovers the
 * outermost selectable shape, unless that shape is the focused group or is already selected.
 * HoverTracker runs the lookup at most once per kIntervalMs: pointer_moved runs it at once if the
 * interval has passed and otherwise schedules one trailing timer. tick clears the hover during
 * camera motion and asks for a lookup once the motion stops.
 */
#include "tools/select_tool/hover.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "tools/select_tool/handles.hpp"
#include "tools/select_tool/select_tool.hpp"

#include <algorithm>

namespace penvas {

void update_hovered_shape(Editor& editor) {
  if (editor.camera().camera_state() == CameraState::moving ||
      editor.get_instance_state().isHoveringCanvas == std::optional<bool>(false)) {
    editor.set_hovered_shape(std::nullopt);
    return;
  }
  const PagePoint point = editor.inputs().current_page_point;
  // A handle lies over the shapes and takes the hover from them.
  if (selection_handle_at(editor, point)) {
    editor.set_hovered_shape(std::nullopt);
    return;
  }
  const ShapeRecord* shape = select_tool_shape_at(editor, point);
  if (shape == nullptr || shape->isLocked || editor.has_locked_ancestor(*shape)) {
    editor.set_hovered_shape(std::nullopt);
    return;
  }
  const ShapeRecord* outermost = editor.get_outermost_selectable_shape(*shape);
  const auto& selected = editor.get_selected_shape_ids();
  const bool outer_selected = std::find(selected.begin(), selected.end(), outermost->id) != selected.end();
  // Hovering inside an unfocused group highlights the whole group; inside the focused group, or
  // when the outer shape is already selected, the inner shape itself is hovered.
  if (outermost->id != editor.get_focused_group_id() && !outer_selected) shape = outermost;
  editor.set_hovered_shape(shape->id);
}

void HoverTracker::update() {
  // Zeroing the id here lets the next pointer_moved schedule again after this timer has fired.
  timer_ = 0;
  last_update_ms_ = editor_.host().now_ms();
  update_hovered_shape(editor_);
}

void HoverTracker::pointer_moved() {
  // A trailing update is already pending and will read the latest position, so this sample adds
  // nothing.
  if (timer_ != 0) return;
  const double now = editor_.host().now_ms();
  const double due = last_update_ms_ + kIntervalMs;
  if (now >= due) {
    update();
    return;
  }
  timer_ = editor_.dispatcher().timers().schedule(due, [this] { update(); });
}

void HoverTracker::refresh() {
  stop();
  camera_was_moving_ = editor_.camera().camera_state() == CameraState::moving;
  update();
}

void HoverTracker::stop() { editor_.dispatcher().timers().cancel(timer_); }

void HoverTracker::tick() {
  const bool moving = editor_.camera().camera_state() == CameraState::moving;
  if (moving) {
    stop();
    editor_.set_hovered_shape(std::nullopt);
  } else if (camera_was_moving_) {
    // The camera has just stopped, so the lookup goes through the paced path and respects the
    // interval.
    pointer_moved();
  }
  camera_was_moving_ = moving;
}

}  // namespace penvas
