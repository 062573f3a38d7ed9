#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"

namespace penvas {

void end_transform_interaction(Editor& editor, StateNode& select, const InteractionEnd& end) {
  if (const auto* tool = interaction_end_tool(end); tool != nullptr && editor.get_instance_state().isToolLocked) {
    editor.set_current_tool(*tool);
    return;
  }
  select.transition("idle");
  if (const auto* callback = std::get_if<std::function<void()>>(&end); callback != nullptr && *callback) (*callback)();
}

void SelectPointingHandle::on_enter(const TransitionInfo& info, std::string_view) {
  const auto* handle = std::any_cast<SelectionHandle>(&info.details);
  handle_ = handle != nullptr ? *handle : SelectionHandle::bottom_right;
  end_ = info.on_interaction_end;
  const auto box = selection_rotated_page_bounds(editor_);
  editor_.set_cursor(handle_cursor(handle_), box ? box->rotation : 0);
}

void SelectPointingHandle::start(const PointerEvent& event) {
  if (editor_.is_readonly()) {
    end_transform_interaction(editor_, *parent(), end_);
    return;
  }
  parent()->transition(drag_state_, TransitionInfo{event, end_, handle_});
}

void SelectPointingHandle::on_pointer_move(const PointerEvent& event) {
  if (editor_.inputs().is_dragging) start(event);
}

void SelectPointingHandle::on_long_press(const PointerEvent& event) { start(event); }

void SelectPointingHandle::on_pointer_up(const PointerEvent&) { end_transform_interaction(editor_, *parent(), end_); }
void SelectPointingHandle::on_cancel() { end_transform_interaction(editor_, *parent(), end_); }
void SelectPointingHandle::on_complete() { end_transform_interaction(editor_, *parent(), end_); }
void SelectPointingHandle::on_interrupt() { end_transform_interaction(editor_, *parent(), end_); }

}  // namespace penvas
