/*
 * The text tool as a branch of three states. Idle turns a press on an editable text into editing
 * it with the select tool; any other press goes to pointing. Pointing makes an auto-size text on
 * release. If instead the pointer is dragged far enough once the delay has passed, it sets a mark,
 * makes a fixed-width text, and passes the id and the mark to sizing. Sizing makes the width
 * follow the pointer. Release leaves the tool with the text being edited; cancel or interrupt
 * bails to the mark.
 */
#include "tools/text_tool/text_tool.hpp"

#include <cmath>

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "tools/select_tool/hover.hpp"
#include "tools/text_tool/create_text.hpp"
#include "tools/tool_state.hpp"

namespace penvas {

namespace {

// A drag must last this long before it makes a fixed-width text, so that a
// slightly sloppy click still makes an ordinary one.
constexpr double kDragCreateDelayMs = 150;
// The drag's width, in page units, must exceed this many times the dispatcher's drag distance
// divided by the zoom. Example: a distance of 3 at zoom 1 needs a width over 18.
constexpr double kDragCreateFactor = 6;

}  // namespace

void leave_text_tool_after_creating(Editor& editor, const std::string& shape_id) {
  // With the tool lock on, the text tool stays active for the next text; either way the new text
  // enters editing.
  if (editor.dispatcher().is_tool_lock_in_effect()) {
    editor.set_current_tool("text.idle");
  } else {
    editor.set_current_tool("select");
  }
  editor.set_editing_shape(shape_id);
}

namespace {

// What the pointing state hands the sizing state: the text it made and
// the mark before it.
struct TextSizingDetails {
  std::string shape_id;
  std::string mark_id;
};

// ---- idle --------------------------------------------------------------------

class TextIdle : public ToolState {
 public:
  // Cancel from idle ends at the select tool.
  explicit TextIdle(Editor& editor) : ToolState("idle", editor, {.cancel = Ending::to_select_tool}), hover_(editor) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    editor_.set_cursor("cross");
    hover_.refresh();
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    hover_.stop();
    editor_.set_hovered_shape(std::nullopt);
  }
  void on_pointer_move(const PointerEvent&) override {
    // Hover tracking pauses while the pointer is pressed.
    if (!editor_.inputs().is_pointing) hover_.pointer_moved();
  }
  void on_tick(const TickEvent&) override { hover_.tick(); }
  void on_pointer_down(const PointerEvent& event) override {
    // Pressing on a text edits it rather than stacking a new one on top.
    if (event.target.kind == TargetKind::shape) {
      const ShapeRecord* shape = editor_.get_shape(event.target.shape_id);
      // shape_type() is the "text" set in the constructor. Only texts the editor allows editing
      // are taken over.
      if (shape != nullptr && shape->type() == shape_type() && editor_.can_edit_shape(*shape)) {
        editor_.set_current_tool("select");
        editor_.set_editing_shape(shape->id);
        return;
      }
    }
    parent()->transition("pointing", TransitionInfo{event, {}, {}});
  }
  void on_key_down(const KeyEvent& event) override {
    // Enter edits the single selected shape, whatever its type, if the editor allows editing it.
    if (event.key != "Enter") return;
    const auto& selected = editor_.get_selected_shape_ids();
    if (selected.size() != 1) return;
    const ShapeRecord* shape = editor_.get_shape(selected.front());
    if (shape == nullptr || !editor_.can_edit_shape(*shape)) return;
    const std::string id = shape->id;
    editor_.set_current_tool("select");
    editor_.set_editing_shape(id);
  }

 private:
  // Texts under the pointer light up, since a press edits them.
  HoverTracker hover_;
};

// ---- pointing ----------------------------------------------------------------

class TextPointing : public ToolState {
 public:
  explicit TextPointing(Editor& editor)
      : ToolState("pointing", editor, {.cancel = Ending::to_idle, .interrupt = Ending::to_idle}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override { pressed_at_ms_ = editor_.host().now_ms(); }
  void on_pointer_move(const PointerEvent&) override {
    const InputState& inputs = editor_.inputs();
    if (!inputs.is_pointing) return;
    // Before the delay no width counts, so a short wobble still ends as an ordinary click.
    if (editor_.host().now_ms() - pressed_at_ms_ < kDragCreateDelayMs) return;
    const double zoom = editor_.camera().zoom_level();
    const double drag_distance = std::sqrt(editor_.dispatcher().drag_distance_squared());
    const double width = std::abs(inputs.current_page_point.x - inputs.origin_page_point.x);
    // The negated comparison also rejects a NaN width.
    if (!(width > kDragCreateFactor * drag_distance / zoom)) return;

    const std::string id = editor_.create_id("shape");
    // The mark comes before creation, so rolling back sizing removes the text.
    const std::string mark = editor_.mark_history_stopping_point("creating_text:" + id);
    NewText text;
    text.id = id;
    // No placement is set, so the default aligned_on_point places the box around the press point.
    text.point = inputs.origin_page_point;
    text.fixed_width = width;
    if (!create_text(editor_, text)) {
      parent()->transition("idle");
      return;
    }
    TextSizingDetails details{id, mark};
    parent()->transition("sizing", TransitionInfo{{}, {}, details});
  }
  void on_pointer_up(const PointerEvent&) override {
    // Release without a qualifying drag makes an auto-size text at the press point.
    editor_.mark_history_stopping_point("creating text shape");
    NewText text;
    text.point = editor_.inputs().origin_page_point;
    const auto id = create_text(editor_, text);
    if (!id) {
      parent()->transition("idle");
      return;
    }
    leave_text_tool_after_creating(editor_, *id);
  }

 private:
  double pressed_at_ms_ = 0;
};

// ---- sizing ------------------------------------------------------------------

// Sizing a text being made by a drag: its width follows the pointer.
class TextSizing : public ToolState {
 public:
  explicit TextSizing(Editor& editor)
      : ToolState("sizing", editor,
                  {.cancel = Ending::roll_back, .complete = Ending::finish, .interrupt = Ending::roll_back}) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // Without details of this type, details_ keeps its earlier value.
    if (const auto* details = std::any_cast<TextSizingDetails>(&info.details)) details_ = *details;
    // initial_x_ is the x after create_text's alignment shift, the base that resize offsets from.
    if (const ShapeRecord* shape = editor_.get_shape(details_.shape_id)) initial_x_ = shape->x;
    editor_.set_cursor("ew-resize");
  }
  void on_pointer_move(const PointerEvent&) override { resize(); }
  void on_pointer_up(const PointerEvent&) override { finish(); }

 private:
  void resize() {
    const ShapeRecord* shape = editor_.get_shape(details_.shape_id);
    if (shape == nullptr) return;
    const InputState& inputs = editor_.inputs();
    const double dx = inputs.current_page_point.x - inputs.origin_page_point.x;
    ShapePartial partial;
    partial.id = shape->id;
    partial.type = "text";
    // Dragging back past the press point grows the box to the left instead.
    partial.x = initial_x_ + std::min(0.0, dx);
    const auto* props = std::get_if<TextProps>(&shape->props);
    const double scale = props != nullptr ? props->scale : 1;
    // Dividing by the scale makes the page width match the drag. Example: scale 0.5 and dx 40 give
    // w 80. A zero drag still gives width 1 before scaling.
    partial.props = Json{{"w", std::max(1.0, std::abs(dx)) / scale}};
    editor_.update_shape(partial);
  }
  void finish() override {
    editor_.set_cursor("cross");
    // If the text is gone, the tool returns to idle instead of editing it.
    if (editor_.get_shape(details_.shape_id) == nullptr) {
      parent()->transition("idle");
      return;
    }
    leave_text_tool_after_creating(editor_, details_.shape_id);
  }
  // The text made by the drag is undone.
  void roll_back() override {
    // Bailing to the mark set in pointing removes the text made by the drag.
    editor_.bail_to_mark(details_.mark_id);
    parent()->transition("idle");
  }

  TextSizingDetails details_;
  double initial_x_ = 0;
};

}  // namespace

// A branch starting in idle; set_shape_type makes shape_type() answer "text" for the states.
TextTool::TextTool(Editor& editor) : StateNode("text", StateNodeType::branch, "idle") {
  set_shape_type("text");
  emplace_child<TextIdle>(editor);
  emplace_child<TextPointing>(editor);
  emplace_child<TextSizing>(editor);
}

}  // namespace penvas
