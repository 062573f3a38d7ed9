#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_drag.hpp"
#include "tools/select_tool/select_tool.hpp"

#include <algorithm>
#include <unordered_set>

namespace penvas {

namespace {

bool box_contains(const Box& outer, const Box& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Whether one of the box's edges crosses the shape's outline (or passes
// through it when filled): a box that merely overlaps the bounds of a
// diagonal stroke, without touching the stroke, takes nothing.
bool edges_cross(Editor& editor, const ShapeRecord& shape, const Box& box) {
  const PagePoint corners[4] = {{box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}};
  for (std::size_t i = 0; i < 4; ++i) {
    if (editor.hit_testing().does_segment_hit_shape(shape, corners[i], corners[(i + 1) % 4], 0)) return true;
  }
  return false;
}

}  // namespace

namespace {

// Drawing a selection box: the selection is what the box touches. Alt
// switches to scribble selection and back; both remember the selection from
// before the drag, which they pass each other in the transition details.
class SelectBrushing : public SelectDrag {
 public:
  explicit SelectBrushing(Editor& editor) : SelectDrag("brushing", editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // Back from scribble selection the selection from before the drag still
    // counts, not what the scribble chose.
    const auto* before = std::any_cast<std::vector<std::string>>(&info.details);
    initial_selection_ = before != nullptr ? *before : editor_.get_selected_shape_ids();
    if (editor_.inputs().alt_key) {
      parent()->transition("scribble_brushing", TransitionInfo{info.event, {}, initial_selection_});
      return;
    }
    follow();
  }
  void clean_up() override { editor_.update_instance_state(Json{{"brush", nullptr}}); }
  void follow() override { update(true); }
  void finish() override {
    update(false);
    parent()->transition("idle");
  }
  void roll_back() override {
    editor_.select(initial_selection_);
    parent()->transition("idle");
  }

 private:
  // Alt hands over to scribble selection unless the drag is ending.
  void update(bool may_switch) {
    const InputState& in = editor_.inputs();
    if (may_switch && in.alt_key) {
      parent()->transition("scribble_brushing", TransitionInfo{std::nullopt, {}, initial_selection_});
      return;
    }
    const PagePoint a = in.origin_page_point;
    const PagePoint b = in.current_page_point;
    const Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    std::vector<std::string> next = in.shift_key ? initial_selection_ : std::vector<std::string>{};
    const bool wrap = editor_.user_preferences().effective().is_wrap_mode != in.ctrl_key;
    const std::string& page = editor_.get_current_page_id();
    std::vector<std::pair<std::string, std::string>> hits;  // (index, id) so the result follows drawing order
    for (const auto& id : editor_.hit_testing().spatial_index().shapes_in(box)) {
      const std::string* on = editor_.shape_index().page_of(id);
      const ShapeRecord* shape = editor_.get_shape(id);
      if (on == nullptr || *on != page || shape == nullptr) continue;
      const ShapeUtil& util = editor_.shape_utils().of(shape->type());
      if (util.is_group_like(*shape)) continue;
      if (shape->isLocked || editor_.has_locked_ancestor(*shape)) continue;
      const auto bounds = editor_.hit_testing().spatial_index().page_bounds(id);
      if (!bounds) continue;
      // Frames must lie wholly inside the box; a box drawn inside the
      // screenshot frame selects what it touches, not the frame.
      if (!box_contains(box, *bounds) && (wrap || util.is_frame_like(*shape) || !edges_cross(editor_, *shape, box))) {
        continue;
      }
      const ShapeRecord* outermost = editor_.get_outermost_selectable_shape(*shape);
      hits.emplace_back(outermost->index, outermost->id);
    }
    std::sort(hits.begin(), hits.end());
    // A box over a full page holds a thousand shapes: no linear search each.
    std::unordered_set<std::string> taken(next.begin(), next.end());
    for (const auto& hit : hits) {
      if (taken.insert(hit.second).second) next.push_back(hit.second);
    }
    editor_.update_instance_state(Json{{"brush", Json{{"x", box.x}, {"y", box.y}, {"w", box.w}, {"h", box.h}}}});
    if (next != editor_.get_selected_shape_ids()) editor_.select(next);
  }
  std::vector<std::string> initial_selection_;
};

}  // namespace

std::unique_ptr<StateNode> make_select_brushing(Editor& editor) { return std::make_unique<SelectBrushing>(editor); }

}  // namespace penvas
