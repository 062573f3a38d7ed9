/*
 * Bridges a press on a resize or rotate handle and the start of the drag.
 * end_transform_interaction is the shared way out of the transform states. When the tool is locked
 * and the end names a tool, it switches to that tool; otherwise it returns the select state to
 * idle and then runs any end callback. SelectPointingHandle shows the handle's cursor turned by
 * the selection's rotation. Once a drag or a long press begins, it passes the handle and the end
 * on to drag_state_.
 */
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/tool_state.hpp"

namespace penvas {

void end_transform_interaction(Editor& editor, StateNode& select, const InteractionEnd& end) {
  // The tool switch replaces the idle transition, so in that case the callback never runs.
  if (const auto* tool = interaction_end_tool(end); tool != nullptr && editor.get_instance_state().isToolLocked) {
    editor.set_current_tool(*tool);
    return;
  }
  select.transition("idle");
  // Runs after the transition, so the callback sees select already back in idle.
  if (const auto* callback = std::get_if<std::function<void()>>(&end); callback != nullptr && *callback) (*callback)();
}

namespace {

// Pressed on a resize or a rotate handle: a drag (or a long press) starts
// `drag_state` with that handle, a release goes back to idle.
class SelectPointingHandle : public ToolState {
 public:
  SelectPointingHandle(Editor& editor, std::string id, std::string drag_state)
      : ToolState(std::move(id), editor,
                  {.cancel = Ending::finish, .complete = Ending::finish, .interrupt = Ending::finish}),
        drag_state_(std::move(drag_state)) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    const auto* handle = std::any_cast<SelectionHandle>(&info.details);
    // Without a handle in the details, bottom_right is assumed.
    handle_ = handle != nullptr ? *handle : SelectionHandle::bottom_right;
    end_ = info.on_interaction_end;
    const auto box = selection_rotated_page_bounds(editor_);
    // With no selection bounds the cursor is shown unturned.
    editor_.set_cursor(handle_cursor(handle_), box ? box->rotation : 0);
  }
  void on_pointer_move(const PointerEvent& event) override {
    if (editor_.inputs().is_dragging) start(event);
  }
  void on_long_press(const PointerEvent& event) override { start(event); }
  void on_pointer_up(const PointerEvent&) override { end_transform_interaction(editor_, *parent(), end_); }
  // Nothing changed yet: ending the press only hands the pointer back.
  void finish() override { end_transform_interaction(editor_, *parent(), end_); }

 private:
  void start(const PointerEvent& event) {
    // A read-only editor may press a handle but never starts a transform; the press just ends.
    if (editor_.is_readonly()) {
      end_transform_interaction(editor_, *parent(), end_);
      return;
    }
    parent()->transition(drag_state_, TransitionInfo{event, end_, handle_});
  }
  std::string drag_state_;
  SelectionHandle handle_ = SelectionHandle::bottom_right;
  InteractionEnd end_;
};

}  // namespace

std::unique_ptr<StateNode> make_select_pointing_handle(Editor& editor, std::string id, std::string drag_state) {
  return std::make_unique<SelectPointingHandle>(editor, std::move(id), std::move(drag_state));
}

}  // namespace penvas
