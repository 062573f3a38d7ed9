/*
 * Handles a press on an arrow's label in the select tool. pressed_arrow_label tests the press in
 * the arrow's local space. The state it leads to first selects the arrow, adding it to the
 * selection when shift or the accelerator key is held, then records an undo mark and the gap
 * between the label's place along the body and the pressed point. Each drag move rewrites
 * labelPosition, and a press begun with the accelerator key turns into brushing instead. A release
 * after a plain click on an arrow that was already selected starts editing it, and a cancel
 * returns to the mark.
 */
#include "tools/select_tool/pointing_arrow_label.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "shapes/arrow/arrow_label_drag.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>

namespace penvas {

namespace {

// Within this many screen pixels of its default place the label snaps back.
constexpr double kLabelSnapPx = 10;

Vec2 local_point(Editor& editor, const std::string& id, PagePoint page) {
  // Maps through the inverse of the shape's page transform, so label hit tests and body fractions
  // work in the arrow's own frame.
  const PagePoint p = editor.get_shape_page_transform(id).inverted().apply(page);
  return {p.x, p.y};
}

}  // namespace

bool pressed_arrow_label(Editor& editor, const ShapeRecord& shape, PagePoint point) {
  if (!std::holds_alternative<ArrowProps>(shape.props)) return false;
  return arrow_label_contains(editor, shape, local_point(editor, shape.id, point));
}

namespace {

class SelectPointingArrowLabel : public ToolState {
 public:
  explicit SelectPointingArrowLabel(Editor& editor)
      : ToolState("pointing_arrow_label", editor, {.complete = Ending::to_idle, .interrupt = Ending::to_idle}) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    const auto* id = std::any_cast<std::string>(&info.details);
    arrow_id_ = id != nullptr ? *id : std::string();
    dragged_ = false;
    const ShapeRecord* arrow = editor_.get_shape(arrow_id_);
    // If the id names no shape, the press ends at once.
    if (arrow == nullptr) {
      parent()->transition("idle");
      return;
    }
    const InputState& in = editor_.inputs();
    const auto& selected = editor_.get_selected_shape_ids();
    was_selected_ = std::find(selected.begin(), selected.end(), arrow_id_) != selected.end();
    brush_on_drag_ = in.accel_key();
    // Taken before the selection change below, so a cancel returns to the state before the press.
    mark_ = editor_.mark_history_stopping_point("label-drag start");
    if (!was_selected_) {
      if (in.shift_key || in.accel_key()) {
        auto next = selected;
        next.push_back(arrow_id_);
        editor_.select(next);
      } else {
        editor_.select({arrow_id_});
      }
    }
    // Subtracting the body fraction under the press keeps the label from jumping to the pointer.
    // For example, a label at 0.5 pressed where the body fraction is 0.45 gives 0.05, which
    // dragged_label_position receives on every move.
    grab_offset_ = arrow_label_fraction(editor_, *arrow) -
                   arrow_body_fraction_at(editor_, *arrow, local_point(editor_, arrow_id_, in.origin_page_point));
  }
  void on_pointer_move(const PointerEvent& event) override {
    // Moves under the drag threshold do nothing, so a click stays a click.
    if (!editor_.inputs().is_dragging) return;
    if (brush_on_drag_) {
      parent()->transition("brushing", TransitionInfo{event, {}, {}});
      return;
    }
    // In read-only mode the drag is ignored, but the release still ends the press.
    if (editor_.is_readonly()) return;
    dragged_ = true;
    editor_.set_cursor("grabbing", 0);
    drag();
  }
  void on_pointer_up(const PointerEvent&) override {
    const InputState& in = editor_.inputs();
    // Editing starts only after a release with no drag and no modifier, on an arrow that was
    // selected before the press; a first click only selects.
    const bool plain_click = !dragged_ && was_selected_ && !in.shift_key && !in.accel_key();
    if (plain_click && !editor_.is_readonly()) {
      if (const ShapeRecord* arrow = editor_.get_shape(arrow_id_); arrow != nullptr && editor_.can_edit_shape(*arrow)) {
        editor_.set_editing_shape(arrow_id_);
      }
    }
    parent()->transition("idle");
  }
  void on_cancel() override {
    editor_.bail_to_mark(mark_);
    parent()->transition("idle");
  }

 private:
  void drag() {
    const ShapeRecord* arrow = editor_.get_shape(arrow_id_);
    if (arrow == nullptr) return;
    const Vec2 at = local_point(editor_, arrow_id_, editor_.inputs().current_page_point);
    // The snap distance is converted from screen pixels to page units: at zoom 2, 10 px becomes 5
    // page units.
    const double snap = kLabelSnapPx / editor_.camera().zoom_level();
    const double position = dragged_label_position(editor_, *arrow, at, grab_offset_, snap);
    // An unchanged position writes nothing, so moves that do not shift the label make no update.
    if (position == std::get<ArrowProps>(arrow->props).labelPosition) return;
    ShapeRecord next = *arrow;
    std::get<ArrowProps>(next.props).labelPosition = position;
    editor_.update_shapes({ShapePartial::from_record(next)});
  }
  std::string arrow_id_;
  std::string mark_;
  bool was_selected_ = false;
  bool brush_on_drag_ = false;
  bool dragged_ = false;
  // The label's fraction along the body less that of the press.
  double grab_offset_ = 0;
};

}  // namespace

std::unique_ptr<StateNode> make_select_pointing_arrow_label(Editor& editor) {
  return std::make_unique<SelectPointingArrowLabel>(editor);
}

}  // namespace penvas
