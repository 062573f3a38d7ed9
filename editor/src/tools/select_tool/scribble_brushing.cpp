/*
 * Selects shapes by scribbling while Alt is held during brushing: any shape a trail segment
 * crosses brings in its outermost selectable shape. On entry it keeps the selection to restore or
 * extend, excludes frames under the starting point, opens a trail and starts it at the pointer.
 * Each move adds one segment, queries the spatial index around that segment, and adds the crossed
 * ids, and update_selection then rebuilds the selection from them. Releasing Alt hands control
 * back to brushing with the initial selection. Pointer release goes to idle keeping the result,
 * and cancel restores the initial selection.
 */
#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/tool_state.hpp"

#include <algorithm>

namespace penvas {

namespace {

// Linear membership test on a list of ids.
bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

namespace {

// Selecting what a trail drawn with the pointer crosses (Alt while brushing).
class SelectScribbleBrushing : public ToolState {
 public:
  SelectScribbleBrushing(Editor& editor, ScribbleTrails& trails)
      : ToolState("scribble_brushing", editor, {.complete = Ending::to_idle, .interrupt = Ending::to_idle}),
        trails_(trails) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // Brushing passes its own starting selection, so Shift extends the selection from before the
    // whole drag rather than one that brushing already changed.
    const auto* before = std::any_cast<std::vector<std::string>>(&info.details);
    initial_selection_ = before != nullptr ? *before : editor_.get_selected_shape_ids();
    crossed_.clear();
    excluded_frames_.clear();
    // A frame around the starting point would be crossed by almost any
    // trail drawn inside it; what the user scribbles over is its content.
    const PagePoint origin = editor_.inputs().origin_page_point;
    // A radius-0 query returns the shapes indexed around the origin. Each is then checked exactly
    // with point-in-shape, with the interior counting as a hit.
    for (const auto& id : editor_.hit_testing().spatial_index().shapes_near(origin.x, origin.y, 0)) {
      const ShapeRecord* shape = editor_.get_shape(id);
      if (shape != nullptr && editor_.shape_utils().of(shape->type()).is_frame_like(*shape) && editor_.hit_testing().is_point_in_shape(*shape, origin, true, 0)) {
        excluded_frames_.push_back(id);
      }
    }
    ScribbleStyle style;
    style.color = "selection-stroke";
    style.opacity = 0.32;
    style.size = 12;
    scribble_id_ = trails_.add(style);
    previous_ = editor_.inputs().current_page_point;
    // The first point sits at the pointer, and extend adds segments from previous_.
    trails_.add_point(scribble_id_, previous_);
    update_selection();
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    trails_.stop(scribble_id_);
    scribble_id_.clear();
  }
  void on_pointer_move(const PointerEvent&) override {
    if (!editor_.inputs().alt_key) {
      // Hands back the initial selection so that brushing starts again from it.
      parent()->transition("brushing", TransitionInfo{std::nullopt, {}, initial_selection_});
      return;
    }
    extend();
    update_selection();
  }
  // Pressing Shift can change whether the initial selection is kept.
  void on_key_down(const KeyEvent&) override { update_selection(); }
  void on_key_up(const KeyEvent&) override {
    if (!editor_.inputs().alt_key) {
      parent()->transition("brushing", TransitionInfo{std::nullopt, {}, initial_selection_});
      return;
    }
    update_selection();
  }
  void on_pointer_up(const PointerEvent&) override {
    // The last segment up to the release point counts before leaving. on_exit stops the trail.
    extend();
    update_selection();
    parent()->transition("idle");
  }
  void on_cancel() override {
    editor_.select(initial_selection_);
    parent()->transition("idle");
  }

 private:
  void extend() {
    const PagePoint current = editor_.inputs().current_page_point;
    const PagePoint from = previous_;
    previous_ = current;
    trails_.add_point(scribble_id_, current);
    // kHitTestMargin is divided by the zoom level to get page units, so at zoom 2 the margin is
    // half as wide on the page.
    const double margin = kHitTestMargin / editor_.camera().zoom_level();
    // The segment's box grown by the margin on each side. Example: from (10,10) to (4,20) with
    // margin 2 gives x 2, y 8, w 10, h 14.
    const Box reach{std::min(from.x, current.x) - margin, std::min(from.y, current.y) - margin,
                    std::abs(current.x - from.x) + 2 * margin, std::abs(current.y - from.y) + 2 * margin};
    const std::string& page = editor_.get_current_page_id();
    for (const auto& id : editor_.hit_testing().spatial_index().shapes_in(reach)) {
      const std::string* on = editor_.shape_index().page_of(id);
      const ShapeRecord* shape = editor_.get_shape(id);
      // Shapes on other pages are skipped, and so are group-like shapes. A group still enters
      // through its members, by way of the outermost selectable shape.
      if (on == nullptr || *on != page || shape == nullptr || editor_.shape_utils().of(shape->type()).is_group_like(*shape)) {
        continue;
      }
      if (shape->isLocked || editor_.has_locked_ancestor(*shape) || contains(excluded_frames_, id)) continue;
      const ShapeRecord* outermost = editor_.get_outermost_selectable_shape(*shape);
      // Each outermost shape is added once, and the costly segment test is skipped for it after
      // that.
      if (contains(crossed_, outermost->id)) continue;
      if (editor_.hit_testing().does_segment_hit_shape(*shape, from, current, margin)) crossed_.push_back(outermost->id);
    }
  }
  void update_selection() {
    // Evaluated on every call, so holding or releasing Shift mid-drag switches between adding to
    // the initial selection and replacing it.
    std::vector<std::string> next = editor_.inputs().shift_key ? initial_selection_ : std::vector<std::string>{};
    for (const auto& id : crossed_) {
      if (!contains(next, id)) next.push_back(id);
    }
    // Calls select only when the result differs from the current selection.
    if (next != editor_.get_selected_shape_ids()) editor_.select(next);
  }
  ScribbleTrails& trails_;
  std::string scribble_id_;
  std::vector<std::string> initial_selection_;
  std::vector<std::string> excluded_frames_;
  std::vector<std::string> crossed_;
  PagePoint previous_;
};

}  // namespace

std::unique_ptr<StateNode> make_select_scribble_brushing(Editor& editor, ScribbleTrails& trails) {
  return std::make_unique<SelectScribbleBrushing>(editor, trails);
}

}  // namespace penvas
