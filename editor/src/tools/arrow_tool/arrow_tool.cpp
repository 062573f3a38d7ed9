/*
 * The arrow tool is a branch of two states. Idle follows the shape under the pointer, shows a
 * hover hint and times how long the pointer rests there. A press passes that "precise" flag to
 * pointing. Pointing sets a history mark and makes the arrow: at once when no target is under the
 * pointer, otherwise on the first drag move. A drag then hands the "end" handle to the select
 * tool's handle drag. A release before any drag rolls back to the mark. Every exit clears the
 * hint.
 */
#include "tools/arrow_tool/arrow_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/editor.hpp"
#include "shapes/arrow/arrow_binding_util.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/dragging_handle.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>
#include <stdexcept>

namespace penvas {

namespace {

// Resting on a target this long before the press makes the start precise.
constexpr double kHoverPreciseMs = 600;
// Holding the press this long makes it precise too.
constexpr double kPointingPreciseMs = 320;

// The next-shape style decides the arrow kind, and the target lookup is told whether an elbow
// arrow will be made.
bool next_arrow_is_elbow(Editor& editor) { return editor.get_style_for_next_shape("penvas:arrowKind") == "elbow"; }

const ShapeRecord* target_under_pointer(Editor& editor) {
  const InputState& in = editor.inputs();
  // Holding the accel key turns binding off: no target, so no hint and no precise start.
  if (in.accel_key()) return nullptr;
  // A stand-in arrow: nothing is bound to yet, and arrows bind to no arrow.
  ShapeRecord probe;
  probe.props = ArrowProps{};
  return arrow_world(editor).target_at({in.current_page_point.x, in.current_page_point.y}, probe,
                                       next_arrow_is_elbow(editor));
}

}  // namespace

// Clearing the hint again when the whole tool exits removes it whichever child state was current.
void ArrowTool::on_exit(const TransitionInfo&, std::string_view) { arrow_world(editor_).set_hint(std::nullopt); }

namespace {

// --- idle ------------------------------------------------------------------------

class ArrowIdle : public ToolState {
 public:
  // In idle, cancel leaves for the select tool.
  explicit ArrowIdle(Editor& editor) : ToolState("idle", editor, {.cancel = Ending::to_select_tool}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    editor_.set_cursor("cross");
    target_.reset();
    precise_ = false;
    // Tracking on entry shows the hint at once, without waiting for a pointer move.
    track_target();
  }
  void on_exit(const TransitionInfo&, std::string_view) override { arrow_world(editor_).set_hint(std::nullopt); }
  void on_pointer_move(const PointerEvent&) override { track_target(); }
  void on_tick(const TickEvent&) override {
    // Ticks only matter while a target is held and not yet precise. They advance the rest timer
    // while the pointer is still.
    if (target_ && !precise_) track_target();
  }
  // The accel key changes whether targets count, so key presses re-track.
  void on_key_down(const KeyEvent&) override { track_target(); }
  void on_key_up(const KeyEvent& event) override {
    track_target();
    // Enter with exactly one selected, editable shape starts editing that shape.
    if (event.key != "Enter") return;
    const auto& selected = editor_.get_selected_shape_ids();
    if (selected.size() != 1) return;
    const ShapeRecord* only = editor_.get_shape(selected.front());
    if (only != nullptr && editor_.can_edit_shape(*only)) editor_.set_editing_shape(only->id);
  }
  void on_pointer_down(const PointerEvent& event) override {
    track_target();
    // The precise flag travels as a bool in the details; pointing reads it back with any_cast.
    parent()->transition("pointing", TransitionInfo{event, {}, precise_});
  }

 private:
  // With no target, the hint is cleared only if one was shown. A new target restarts the timer and
  // sets the hint. The same target turns precise after 600 ms: entered at t = 1000, still not
  // precise at 1590, precise at 1600.
  void track_target() {
    const ShapeRecord* target = target_under_pointer(editor_);
    const double now = editor_.host().now_ms();
    if (target == nullptr) {
      if (target_) arrow_world(editor_).set_hint(std::nullopt);
      target_.reset();
      precise_ = false;
      return;
    }
    // Returning here means a target can never become precise in the same call that found it.
    if (!target_ || *target_ != target->id) {
      target_ = target->id;
      target_since_ms_ = now;
      precise_ = false;
      ArrowWorld& world = arrow_world(editor_);
      world.set_hint(hover_hint(world, *target, next_arrow_is_elbow(editor_)));
      return;
    }
    if (now - target_since_ms_ >= kHoverPreciseMs) precise_ = true;
  }
  std::optional<std::string> target_;
  double target_since_ms_ = 0;
  bool precise_ = false;
};

// --- pointing ----------------------------------------------------------------------

class ArrowPointing : public ToolState {
 public:
  // Only a drag hands the arrow on to the select tool; a press that ends any
  // other way leaves no arrow.
  explicit ArrowPointing(Editor& editor)
      : ToolState("pointing", editor,
                  {.cancel = Ending::roll_back, .complete = Ending::roll_back, .interrupt = Ending::roll_back}) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // any_cast gives null when the details hold no bool, and that counts as not precise.
    const auto* precise = std::any_cast<bool>(&info.details);
    precise_ = precise != nullptr && *precise;
    arrow_id_.clear();
    entered_ms_ = editor_.host().now_ms();
    // The id is made before the mark so the mark's name carries it. Bailing to the mark later
    // removes the arrow and everything done after it.
    const std::string id = editor_.create_id("shape");
    mark_ = editor_.mark_history_stopping_point("creating_arrow:" + id);
    arrow_id_ = id;
    if (target_under_pointer(editor_) == nullptr) create_arrow();
  }
  void on_exit(const TransitionInfo&, std::string_view) override { arrow_world(editor_).set_hint(std::nullopt); }
  void on_pointer_move(const PointerEvent& event) override {
    // Moves before the drag threshold do nothing.
    if (!editor_.inputs().is_dragging) return;
    create_arrow();
    // Shape creation can fail; then the press is undone and the tool returns to idle.
    if (editor_.get_shape(arrow_id_) == nullptr) {
      roll_back();
      return;
    }
    // The mark lets the handle drag go back to before the arrow existed. precise_now() also counts
    // the time held until this drag.
    ShapeHandleGrab grab{arrow_id_, "end", true, mark_, precise_now()};
    // The string "arrow" fills the TransitionInfo slot that the box tool fills with its
    // interaction end.
    editor_.set_current_tool("select.dragging_handle", TransitionInfo{event, std::string("arrow"), grab});
  }
  // A release with no drag undoes to the mark, so a click leaves no arrow.
  void on_pointer_up(const PointerEvent&) override { roll_back(); }

 private:
  // Places a zero-length arrow at the press. In dynamic size mode its scale is 1/zoom, so 0.5 at
  // zoom 2. It then drags the start handle onto itself, letting the arrow util bind the start to
  // whatever is there. Any result is written back before the arrow is selected.
  void create_arrow() {
    if (editor_.get_shape(arrow_id_) != nullptr) return;
    const InputState& in = editor_.inputs();
    const auto prefs = editor_.user_preferences().effective();
    ShapePartial partial;
    partial.id = arrow_id_;
    partial.type = "arrow";
    partial.x = in.origin_page_point.x;
    partial.y = in.origin_page_point.y;
    partial.props = Json{{"scale", prefs.is_dynamic_size_mode ? 1 / editor_.camera().zoom_level() : 1.0},
                         {"start", {{"x", 0}, {"y", 0}}},
                         {"end", {{"x", 0}, {"y", 0}}}};
    editor_.create_shape(partial);
    const ShapeRecord* arrow = editor_.get_shape(arrow_id_);
    if (arrow == nullptr) return;
    const ShapeUtil& util = editor_.shape_utils().of("arrow");
    const auto handles = util.get_handles(editor_, *arrow);
    const auto start = std::find_if(handles.begin(), handles.end(), [](const ShapeHandle& h) { return h.id == "start"; });
    // The arrow util must report a "start" handle; otherwise this throws logic_error.
    if (start == handles.end()) throw std::logic_error("expected handles for arrow");
    ShapeHandle moved = *start;
    moved.point = {0, 0};
    if (auto bound = util.on_handle_drag(editor_, *arrow, HandleDrag{moved, *arrow, precise_now()})) {
      editor_.update_shapes({ShapePartial::from_record(*bound)});
    }
    editor_.select({arrow_id_});
  }
  // Cancel, complete and interrupt all end here. The state returns to idle only while it is still
  // current.
  void roll_back() override {
    editor_.bail_to_mark(mark_);
    if (is_active()) parent()->transition("idle");
  }
  [[nodiscard]] bool precise_now() const {
    // The start is precise if idle said so, or if the press has been held 320 ms since pointing
    // began: entered at 0, dragged at 350, so precise.
    return precise_ || editor_.host().now_ms() - entered_ms_ >= kPointingPreciseMs;
  }
  std::string mark_;
  std::string arrow_id_;
  bool precise_ = false;
  double entered_ms_ = 0;
};

}  // namespace

ArrowTool::ArrowTool(Editor& editor) : StateNode("arrow", StateNodeType::branch, "idle"), editor_(editor) {
  set_shape_type("arrow");
  emplace_child<ArrowIdle>(editor);
  emplace_child<ArrowPointing>(editor);
}

}  // namespace penvas
