/*
 * Moving the selection with the pointer, as one state of the select tool. On entry it records the
 * shapes that can move: their page origins, parents and draw indices, their combined page bounds
 * and their snap points. It then sets an undo mark. Each follow() does the same steps in order:
 * sync Alt cloning, take the pointer offset from the press, apply the Shift axis lock and
 * snapping, possibly reparent into or out of a frame, then write positions in each shape's parent
 * space and run the utils' translate hooks. finish() runs one last follow and the end hooks;
 * roll_back bails to the mark.
 */
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_drag.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/select_tool/util_hooks.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"
#include "camera/camera_controller.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Page space into a parent's space (the page itself is the identity).
Affine parent_inverse(Editor& editor, const std::string& parent_id) {
  // Any parent id without the "shape:" prefix is treated as the page, so page coordinates pass
  // through unchanged.
  if (!parent_id.starts_with("shape:")) return Affine{};
  return editor.get_shape_page_transform(parent_id).inverted();
}

}  // namespace

namespace {

// Moving the selection with the pointer; one undo step per drag.
class SelectTranslating : public SelectDrag {
 public:
  explicit SelectTranslating(Editor& editor) : SelectDrag("translating", editor) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override {
    originals_ = editor_.get_selected_shape_ids();
    clones_.clear();
    cloning_ = false;
    clone_refused_ = false;
    take_snapshot();
    // When nothing can move, or the editor is read-only, the state leaves before setting a mark,
    // so no empty undo step is left behind.
    if (moving_.empty() || editor_.is_readonly()) {
      parent()->transition("idle");
      return;
    }
    mark_ = editor_.mark_history_stopping_point("translating");
    editor_.set_cursor("move");
    // The utils may answer changed records as the drag starts; apply_util_hook writes them.
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord&, const ShapeRecord& current) {
      return util.on_translate_start(editor_, current);
    });
    // The current pointer position is applied at once rather than waiting for the next move event.
    follow();
  }
  void clean_up() override {
    editor_.set_cursor("default");
    editor_.clear_snap_indicators();
    moving_.clear();
    drop_target_.reset();
    // The scene is emptied so that the next drag builds a fresh one.
    scene_ = SnapScene{};
    scene_view_.reset();
  }
  void roll_back() override {
    // Bailing to the mark also removes any copies made by Alt.
    editor_.bail_to_mark(mark_);
    tell_utils(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      util.on_translate_cancel(editor_, initial, current);
    });
    parent()->transition("idle");
  }

 private:
  struct Moving {
    std::string id;
    PagePoint page_origin;
    // Where the shape sat before the drag, so that it returns there.
    std::string parent_id;
    std::string index;
  };
  // Locked shapes, and shapes with a locked ancestor, are left out. page_origin is the shape's own
  // origin (0,0) mapped to page space.
  void take_snapshot() {
    moving_.clear();
    drop_target_.reset();
    scene_view_.reset();
    const auto& selected = editor_.get_selected_shape_ids();
    for (const auto& id : selected) {
      const ShapeRecord* shape = editor_.get_shape(id);
      if (shape == nullptr || shape->isLocked || editor_.has_locked_ancestor(*shape)) continue;
      // A shape whose ancestor moves goes along with it already.
      bool ancestor_moves = false;
      // The whole ancestor chain is checked. A shape carried by a moving ancestor must not be
      // offset a second time.
      for (const ShapeRecord* a = editor_.get_shape(shape->parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
        if (std::find(selected.begin(), selected.end(), a->id) != selected.end()) ancestor_moves = true;
      }
      if (ancestor_moves) continue;
      moving_.push_back({id, editor_.get_shape_page_transform(id).apply({0, 0}), shape->parentId, shape->index});
    }
    if (moving_.empty()) return;
    std::vector<std::string> ids;
    for (const auto& m : moving_) ids.push_back(m.id);
    initial_ = records_of(editor_, ids);

    // Unions the page bounds of the moving shapes. Example: (0,0,10,10) and (20,5,10,10) give
    // x1=30 and y1=15, so the union is (0,0,30,15).
    std::optional<Box> bounds;
    for (const auto& m : moving_) {
      const auto b = editor_.get_shape_page_bounds(m.id);
      if (!b) continue;
      if (!bounds) {
        bounds = *b;
        continue;
      }
      const double x0 = std::min(bounds->x, b->x);
      const double y0 = std::min(bounds->y, b->y);
      const double x1 = std::max(bounds->x + bounds->w, b->x + b->w);
      const double y1 = std::max(bounds->y + bounds->h, b->y + b->h);
      bounds = Box{x0, y0, x1 - x0, y1 - y0};
    }
    start_bounds_ = bounds.value_or(Box{});
    // A single shape offers its util's snap points; several offer the union box's corners and
    // centre.
    start_snap_points_ = moving_.size() == 1 ? shape_snap_points(editor_, *editor_.get_shape(moving_.front().id))
                                             : box_snap_points(start_bounds_);

    // Shapes that start in a frame leave it when the pointer does, even when
    // the first update already lands outside.
    if (const ShapeRecord* first = editor_.get_shape(moving_.front().parent_id); first != nullptr &&
        editor_.shape_utils().of(first->type()).is_frame_like(*first) &&
        std::all_of(moving_.begin(), moving_.end(), [&](const Moving& m) { return m.parent_id == first->id; })) {
      // Starting with the frame as the drop target means a first hit test that finds no frame
      // counts as a change, so update_drop_target moves the shapes out.
      drop_target_ = first->id;
    }
  }
  // Alt held copies the selection and moves the copies; let go, the copies
  // go and the originals move again.
  void sync_cloning() {
    const bool alt = editor_.inputs().alt_key;
    // Letting go of Alt clears the refusal, so the next press tries to copy again.
    if (!alt) clone_refused_ = false;
    if (alt && !cloning_ && !clone_refused_) {
      start_cloning();
    } else if (!alt && cloning_) {
      stop_cloning();
    }
  }
  void start_cloning() {
    // From the state at the press, so that the originals stay where they were.
    editor_.bail_to_mark(mark_);
    mark_ = editor_.mark_history_stopping_point("translate cloning");
    // take_snapshot reads the selection afresh, so what moves from here on is whatever is selected
    // after duplicate_shapes.
    clones_ = editor_.duplicate_shapes(originals_);
    if (clones_.empty()) {
      clone_refused_ = true;
    } else {
      cloning_ = true;
    }
    take_snapshot();
  }
  void stop_cloning() {
    editor_.bail_to_mark(mark_);
    mark_ = editor_.mark_history_stopping_point("translate");
    cloning_ = false;
    clones_.clear();
    // The selection is set back to the originals only when it differs from them.
    if (editor_.get_selected_shape_ids() != originals_) editor_.select(originals_);
    take_snapshot();
  }
  [[nodiscard]] Vec2 snap_nudge(Vec2 movement, AxisLocks locks) {
    const PageBox view = editor_.camera().viewport_page_bounds();
    // The scene is rebuilt only on the first call or when the viewport's page bounds change,
    // because targets are limited to shapes in view.
    if (!scene_view_ || !(*scene_view_ == view)) {
      scene_ = SnapScene(snap_targets(editor_, editor_.get_selected_shape_ids()));
      scene_view_ = view;
    }
    // The box and points are built from the values at the press plus the movement, so each update
    // starts from the same base.
    const Box moved{start_bounds_.x + movement.x, start_bounds_.y + movement.y, start_bounds_.w, start_bounds_.h};
    std::vector<PagePoint> points;
    points.reserve(start_snap_points_.size());
    for (const PagePoint& p : start_snap_points_) points.push_back({p.x + movement.x, p.y + movement.y});
    SnapResult result = snap_translation(scene_, moved, points, snap_threshold(editor_), locks);
    editor_.set_snap_indicators(std::move(result.indicators));
    return result.nudge;
  }
  void follow() override {
    sync_cloning();
    if (moving_.empty()) return;
    const InputState& in = editor_.inputs();
    // The offset is measured from the press point, not from the last event; each follow recomputes
    // the whole move.
    Vec2 d{in.current_page_point.x - in.origin_page_point.x, in.current_page_point.y - in.origin_page_point.y};
    AxisLocks locks;
    // With Shift held, the smaller axis is zeroed and locked. A tie locks y. Example: d=(3,7)
    // becomes (0,7) with x locked.
    if (in.shift_key) {
      if (std::abs(d.x) < std::abs(d.y)) {
        d.x = 0;
        locks.x = true;
      } else {
        d.y = 0;
        locks.y = true;
      }
    }
    // Indicators are cleared first, so old ones vanish when snapping does not apply on this
    // update.
    editor_.clear_snap_indicators();
    if (is_snap_key_on(editor_) && is_pointer_slow_for_snapping(editor_)) d = d + snap_nudge(d, locks);
    // applied_ holds the final offset, which finish() stores as the copies' offset.
    applied_ = d;
    // Reparenting happens before positions are written, so the parentId read below is already the
    // new parent.
    update_drop_target();
    std::vector<ShapePartial> updates;
    for (const auto& m : moving_) {
      const ShapeRecord* shape = editor_.get_shape(m.id);
      if (shape == nullptr) continue;
      // The shape's page origin plus the offset is taken into its current parent's space, since
      // shape x and y are stored in the parent's space.
      const PagePoint local = parent_inverse(editor_, shape->parentId).apply({m.page_origin.x + d.x, m.page_origin.y + d.y});
      ShapePartial partial;
      partial.id = m.id;
      partial.type = std::string(shape->type());
      partial.x = local.x;
      partial.y = local.y;
      updates.push_back(std::move(partial));
    }
    editor_.update_shapes(updates);
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      return util.on_translate(editor_, initial, current);
    });
    // The frame currently under the pointer hears about every update.
    if (drop_target_) tell_drop_target(&ShapeUtil::on_drag_shapes_over, *drop_target_);
  }
  void update_drop_target() {
    // The target is unchanged, so no hooks run and no shapes are reparented.
    const auto target = drop_target_at(editor_.inputs().current_page_point);
    if (target == drop_target_) return;
    // Leaving every frame sends the shapes to the current page.
    const std::string destination = target.value_or(editor_.get_current_page_id());
    std::vector<std::string> ids;
    for (const auto& m : moving_) {
      const ShapeRecord* shape = editor_.get_shape(m.id);
      if (shape == nullptr || shape->parentId == destination) continue;
      // Only the frame being left lets go; shapes in other parents stay put
      // unless a frame takes them in.
      if (!target && (!drop_target_ || shape->parentId != *drop_target_)) continue;
      ids.push_back(m.id);
    }
    // The old frame hears about the exit before the new one hears about the entry.
    if (drop_target_) tell_drop_target(&ShapeUtil::on_drag_shapes_out, *drop_target_);
    if (target) tell_drop_target(&ShapeUtil::on_drag_shapes_in, *target);
    drop_target_ = target;
    if (ids.empty()) return;
    editor_.reparent_shapes(ids, destination);
    // Back in the parent it came from, a shape takes its old place in the
    // drawing order when nothing has taken that place meanwhile.
    std::vector<ShapePartial> restore;
    for (const auto& m : moving_) {
      // Only shapes just reparented back into the parent they started in get their old index back.
      if (m.parent_id != destination || std::find(ids.begin(), ids.end(), m.id) == ids.end()) continue;
      const auto& siblings = editor_.shape_index().children_of(destination);
      // The old index counts as taken when some other child of the destination now has it.
      const bool taken = std::any_of(siblings.begin(), siblings.end(),
                                     [&](const auto& entry) { return entry.first == m.index && entry.second != m.id; });
      if (taken) continue;
      ShapePartial partial;
      partial.id = m.id;
      partial.type = std::string(editor_.get_shape(m.id)->type());
      partial.index = m.index;
      restore.push_back(std::move(partial));
    }
    if (!restore.empty()) editor_.update_shapes(restore);
  }
  // Finds the topmost frame-like shape at the point, including hits inside its area, that can take
  // the moving shapes.
  [[nodiscard]] std::optional<std::string> drop_target_at(PagePoint point) const {
    HitTestOptions options;
    options.hit_inside = true;
    options.hit_frame_inside = true;
    // A moving shape, and any frame nested inside a moving shape, is rejected so the selection
    // cannot be dropped into itself.
    options.filter = [this](const ShapeRecord& shape) {
      if (!editor_.shape_utils().of(shape.type()).is_frame_like(shape)) return false;
      for (const auto& m : moving_) {
        if (m.id == shape.id) return false;
        for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
          if (a->id == m.id) return false;
        }
      }
      return true;
    };
    const ShapeRecord* frame = editor_.hit_testing().get_shape_at_point(point, options);
    if (frame == nullptr) return std::nullopt;
    return frame->id;
  }
  using DropHook = void (ShapeUtil::*)(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const;
  // Tells the frame under the moving shapes how they move onto, over or off it.
  void tell_drop_target(DropHook hook, const std::string& target_id) {
    const ShapeRecord* target = editor_.get_shape(target_id);
    if (target == nullptr) return;
    DraggedShapes dragged;
    for (const auto& m : moving_) {
      if (const ShapeRecord* shape = editor_.get_shape(m.id)) dragged.push_back(shape);
    }
    (editor_.shape_utils().of(target->type()).*hook)(editor_, *target, dragged);
  }
  void finish() override {
    // One last follow applies the pointer's final position and modifier keys before the end hooks
    // run.
    follow();
    editor_.clear_snap_indicators();
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      return util.on_translate_end(editor_, initial, current);
    });
    if (drop_target_) tell_drop_target(&ShapeUtil::on_drop_shapes_over, *drop_target_);
    if (cloning_) {
      // The duplicate action repeats this offset while the copies stay selected.
      editor_.update_instance_state(
          Json{{"duplicateProps", {{"shapeIds", clones_}, {"offset", {{"x", applied_.x}, {"y", applied_.y}}}}}});
    }
    std::vector<std::string> moved;
    for (const auto& m : moving_) moved.push_back(m.id);
    // Each moved shape's frame membership is checked again after the move.
    editor_.recheck_frame_membership(moved);
    parent()->transition("idle");
  }
  std::string mark_;
  std::vector<Moving> moving_;
  std::optional<std::string> drop_target_;
  std::vector<std::string> originals_;
  std::vector<std::string> clones_;
  bool cloning_ = false;
  // The page could not take the copies: stays a move until Alt is let go.
  bool clone_refused_ = false;
  // The moving shapes' page bounds and snap points at the press.
  Box start_bounds_;
  std::vector<PagePoint> start_snap_points_;
  // The moving shapes as the drag (or the latest copy of them) began.
  std::vector<ShapeRecord> initial_;
  // The total offset last applied to the shapes, snap nudge included.
  Vec2 applied_;
  SnapScene scene_;
  // The viewport scene_ was built for; empty means scene_ must be built.
  std::optional<PageBox> scene_view_;
};

}  // namespace

// Builds the translating state for the select tool to own.
std::unique_ptr<StateNode> make_select_translating(Editor& editor) {
  return std::make_unique<SelectTranslating>(editor);
}

}  // namespace penvas
