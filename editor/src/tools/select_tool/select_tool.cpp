#include "tools/select_tool/select_tool.hpp"

#include "editor/editor.hpp"
#include "tools/input_state.hpp"
#include "tools/text_tool/create_text.hpp"

namespace penvas {

SelectTool::SelectTool(Editor& editor) : StateNode("select", StateNodeType::branch, "idle") {
  set_lockable(false);
  emplace_child<SelectIdle>(editor);
}

void SelectIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("default"); }

void SelectIdle::on_pointer_down(const PointerEvent& event) {
  const auto& editing = editor_.get_editing_shape_id();
  if (!editing) return;
  const bool on_editing_shape = event.target.kind == TargetKind::shape && event.target.shape_id == *editing;
  if (!on_editing_shape) editor_.set_editing_shape(std::nullopt);
}

void SelectIdle::on_double_click(const ClickEvent& event) {
  if (event.phase != ClickPhase::up || editor_.inputs().shift_key || editor_.is_readonly()) return;
  const EventTarget& target = event.pointer.target;
  if (target.kind == TargetKind::shape) {
    if (const ShapeRecord* shape = editor_.get_shape(target.shape_id); shape != nullptr && editor_.can_edit_shape(*shape)) {
      editor_.set_editing_shape(shape->id);
    }
    return;
  }
  if (target.kind != TargetKind::canvas) return;
  editor_.mark_history_stopping_point("creating text shape");
  NewText text;
  text.point = editor_.inputs().current_page_point;
  text.placement = TextPlacement::top_left;
  if (const auto id = create_text(editor_, text)) editor_.set_editing_shape(*id);
}

void SelectIdle::on_cancel() {
  if (editor_.get_editing_shape_id()) {
    editor_.set_editing_shape(std::nullopt);
  } else if (!editor_.get_selected_shape_ids().empty()) {
    editor_.select({});
  }
}

}  // namespace penvas
