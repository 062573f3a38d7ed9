/*
 * Runs the eraser as a branch state with idle, pointing and erasing children. A press in idle
 * moves to pointing, which marks shapes under the point; a drag or long press moves to erasing,
 * which marks whatever each pointer step crosses and draws a fading trail. Marked shapes live in
 * the page state's erasing list through the erasing helpers, and are deleted on release or dropped
 * on cancel. When borrowed from another tool, the tool records the lender on entry and hands
 * control back once the accelerator key is released while idle.
 */
#include "tools/eraser_tool/eraser_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "tools/eraser_tool/erasing_set.hpp"
#include "input/input_state.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace penvas {

namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The margin is a fixed screen distance converted to page units, so at zoom 2 it is half as wide
// on the page.
double hit_margin(Editor& editor) { return kHitTestMargin / editor.camera().zoom_level(); }

}  // namespace

// ---- tool --------------------------------------------------------------------

void EraserTool::on_enter(const TransitionInfo& info, std::string_view) {
  const std::string* from = interaction_end_tool(info.on_interaction_end);
  // An interaction-end tool equal to the eraser itself does not count as a lender.
  borrowed_from_ = from != nullptr && *from != id() ? std::optional<std::string>(*from) : std::nullopt;
  set_current_tool_id_mask(borrowed_from_);
}

void EraserTool::on_exit(const TransitionInfo&, std::string_view) {
  // Leaving the tool by any path drops faded marks and trails, so no shape stays faded after a
  // tool switch.
  set_current_tool_id_mask(std::nullopt);
  borrowed_from_.reset();
  erasing::clear(editor_);
  trails_.reset();
}

void EraserTool::on_tick(const TickEvent& event) { trails_.tick(event.elapsed_ms); }

void EraserTool::give_back() {
  // Without a lender, the pointer goes to select.
  const std::string to = borrowed_from_.value_or("select");
  editor_.set_current_tool(to);
}

namespace {

// ---- idle --------------------------------------------------------------------

class EraserIdle : public ToolState {
 public:
  explicit EraserIdle(Editor& editor) : ToolState("idle", editor) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    editor_.set_cursor("cross");
    // Checked on entry as well as on key up, because the key may have been released while a press
    // was still pointing or erasing.
    give_back_if_released();
  }
  void on_pointer_down(const PointerEvent& event) override {
    parent()->transition("pointing", TransitionInfo{event, {}, {}});
  }
  void on_key_up(const KeyEvent&) override { give_back_if_released(); }
  // Escape while idle hands the pointer back.
  void on_cancel() override { tool().give_back(); }

 private:
  [[nodiscard]] EraserTool& tool() { return static_cast<EraserTool&>(*parent()); }
  // A borrowed eraser goes back once the accelerator key is let go.
  void give_back_if_released() {
    // Does nothing while a pointer is down, so a borrowed eraser is never returned in the middle
    // of a press.
    if (tool().borrowed_from() && !editor_.inputs().accel_key() && !editor_.inputs().is_pointing) tool().give_back();
  }
};

// ---- pointing ----------------------------------------------------------------

class EraserPointing : public ToolState {
 public:
  explicit EraserPointing(Editor& editor)
      : ToolState("pointing", editor,
                  {.cancel = Ending::to_idle, .complete = Ending::finish, .interrupt = Ending::to_idle}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    const PagePoint point = editor_.inputs().current_page_point;
    const double margin = hit_margin(editor_);
    // The spatial index narrows the candidates, and each one is then tested exactly against its
    // outline with the margin.
    const auto near = editor_.hit_testing().spatial_index().shapes_near(point.x, point.y, margin);
    const std::unordered_set<std::string> candidates(near.begin(), near.end());
    const auto shapes = editor_.get_current_page_shapes_sorted();
    // Top first. A press takes every shape whose outline it lands on, or only
    // the topmost one with the accelerator held; a frame is taken only when
    // nothing above it was, so erasing a mark on a frame's edge leaves the frame.
    const bool topmost_only = editor_.inputs().accel_key();
    bool took = false;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      const ShapeRecord& shape = **it;
      if (!candidates.contains(shape.id) || !erasing::can_erase(editor_, shape)) continue;
      if (!editor_.hit_testing().is_point_in_shape(shape, point, false, margin)) continue;
      if (took && editor_.shape_utils().of(shape.type()).is_frame_like(shape)) continue;
      erasing::add(editor_, shape);
      took = true;
      if (topmost_only) break;
    }
  }
  void on_exit(const TransitionInfo&, std::string_view to) override {
    // Moving on to erasing keeps what the press already marked, so the drag adds to it.
    if (to != "erasing") erasing::clear(editor_);
  }
  void on_pointer_move(const PointerEvent& event) override {
    if (editor_.inputs().is_dragging) parent()->transition("erasing", TransitionInfo{event, {}, {}});
  }
  void on_long_press(const PointerEvent& event) override {
    // With the accelerator held, a long press stays a single topmost-only click.
    if (!editor_.inputs().accel_key()) parent()->transition("erasing", TransitionInfo{event, {}, {}});
  }
  void on_pointer_up(const PointerEvent&) override { finish(); }

 private:
  void finish() override {
    if (!erasing::ids(editor_).empty()) {
      // The stopping point is set before deletion so that one undo restores everything erased. An
      // empty set skips both and only returns to idle.
      editor_.mark_history_stopping_point("erase end");
      erasing::erase(editor_);
    }
    parent()->transition("idle");
  }
};

// ---- erasing -----------------------------------------------------------------

class Erasing : public ToolState {
 public:
  explicit Erasing(Editor& editor)
      : ToolState("erasing", editor,
                  {.cancel = Ending::roll_back, .complete = Ending::finish, .interrupt = Ending::roll_back}) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    // The mark also covers any store changes made during the drag, which roll_back undoes.
    mark_id_ = editor_.mark_history_stopping_point("erase scribble begin");
    const InputState& inputs = editor_.inputs();
    const PagePoint origin = inputs.origin_page_point;
    excluded_.clear();
    // A frame or group around the press would be crossed by almost any trail
    // drawn inside it; what the user erases is its content.
    for (const auto& id : editor_.hit_testing().spatial_index().shapes_near(origin.x, origin.y, 0)) {
      const ShapeRecord* shape = editor_.get_shape(id);
      if (shape == nullptr) continue;
      const ShapeUtil& util = editor_.shape_utils().of(shape->type());
      if ((util.is_frame_like(*shape) || util.is_group_like(*shape)) && editor_.hit_testing().is_point_in_shape(*shape, origin, true, 0)) {
        excluded_.push_back(id);
      }
    }
    ScribbleStyle style;
    style.color = "muted-1";
    style.size = 12;
    scribble_id_ = tool().trails().add(style);
    previous_ = origin;
    tool().trails().add_point(scribble_id_, origin);
    previous_ = origin;
    // Sweeping on entry tests the step from the press origin to the current point, which the drag
    // already covered before this state began.
    sweep();
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    tool().trails().stop(scribble_id_);
    scribble_id_.clear();
    // Runs after finish's erase has already emptied the set, so there it only clears what cancel
    // or interrupt left behind.
    erasing::clear(editor_);
  }
  void on_pointer_move(const PointerEvent&) override { sweep(); }
  void on_pointer_up(const PointerEvent&) override { finish(); }

 private:
  [[nodiscard]] EraserTool& tool() { return static_cast<EraserTool&>(*parent()); }
  // Adds what the pointer's last step crossed.
  void sweep() {
    const PagePoint current = editor_.inputs().current_page_point;
    const PagePoint from = previous_;
    previous_ = current;
    tool().trails().add_point(scribble_id_, current);
    const double margin = hit_margin(editor_);
    // A step from (0, 0) to (10, -5) with margin 2 gives a box at (-2, -7) sized 14 by 9.
    const Box reach{std::min(from.x, current.x) - margin, std::min(from.y, current.y) - margin,
                    std::abs(current.x - from.x) + 2 * margin, std::abs(current.y - from.y) + 2 * margin};
    const std::string& page = editor_.get_current_page_id();
    // Works on a copy and writes it back only if it grew, which avoids a store write on every move
    // that hits nothing new.
    std::vector<std::string> marked = erasing::ids(editor_);
    const std::size_t before = marked.size();
    for (const auto& id : editor_.hit_testing().spatial_index().shapes_in(reach)) {
      if (contains(excluded_, id) || contains(marked, id)) continue;
      const std::string* on = editor_.shape_index().page_of(id);
      const ShapeRecord* shape = editor_.get_shape(id);
      if (on == nullptr || *on != page || shape == nullptr || !erasing::can_erase(editor_, *shape)) continue;
      if (!editor_.hit_testing().does_segment_hit_shape(*shape, from, current, margin)) continue;
      const ShapeRecord* outermost = editor_.get_outermost_selectable_shape(*shape);
      // The outermost selectable shape is what gets marked, so exclusion and duplicates are
      // checked against its id too.
      if (outermost == nullptr || contains(excluded_, outermost->id) || contains(marked, outermost->id)) continue;
      if (!erasing::may_take(editor_, *outermost)) continue;
      marked.push_back(outermost->id);
    }
    if (marked.size() != before) erasing::set(editor_, std::move(marked));
  }
  void finish() override {
    erasing::erase(editor_);
    parent()->transition("idle");
  }
  void roll_back() override {
    erasing::clear(editor_);
    // Restores the store to the state it had when erasing began.
    editor_.bail_to_mark(mark_id_);
    parent()->transition("idle");
  }

  std::string mark_id_;
  std::string scribble_id_;
  PagePoint previous_;
  // Locked shapes, and the frames and groups the press was inside.
  std::vector<std::string> excluded_;
};

}  // namespace

EraserTool::EraserTool(Editor& editor)
    : StateNode("eraser", StateNodeType::branch, "idle"), editor_(editor), trails_(editor) {
  // The eraser opts out of tool locking.
  set_lockable(false);
  emplace_child<EraserIdle>(editor);
  emplace_child<EraserPointing>(editor);
  emplace_child<Erasing>(editor);
}

}  // namespace penvas
