/*
 * Turns the selected shapes about the centre of their shared bounds while a rotate handle is
 * dragged. On entry it keeps only the selected shapes that can turn, records each one's page
 * position and rotation, and takes the box centre and the pointer's starting angle about it. Each
 * pointer move or key change computes the angle swept since the press, adds it to the shared
 * rotation, snaps it, and writes every shape's new position and rotation in one update, then lets
 * each shape's util adjust. Release runs a last update with finer rounding and rechecks frame
 * membership, while cancel returns to the history mark taken at the start.
 */
#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_drag.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/select_tool/util_hooks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace penvas {

namespace {

// One full turn in radians.
constexpr double kTurn = 2 * std::numbers::pi;
// Shift turns in steps of 15 degrees.
constexpr double kSnapStep = kTurn / 24;
// One degree in radians, used to round the final angle to whole degrees.
constexpr double kDegree = std::numbers::pi / 180;

// Maps any angle into [0, kTurn). fmod keeps the sign of its argument, so a negative remainder is
// lifted by one turn, e.g. -π/2 becomes 3π/2.
double normalised(double radians) {
  const double r = std::fmod(radians, kTurn);
  return r < 0 ? r + kTurn : r;
}

// The angle of p seen from centre, in (-π, π], taken as atan2 of dy and dx in page coordinates.
double angle_from(PagePoint centre, PagePoint p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

}  // namespace

namespace {

// Dragging a rotate handle: the selection turns about its centre.
class SelectRotating : public SelectDrag {
 public:
  explicit SelectRotating(Editor& editor) : SelectDrag("rotating", editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // The pointing state passes the grabbed handle in details; without one the default only
    // affects which cursor is shown.
    const auto* handle = std::any_cast<SelectionHandle>(&info.details);
    handle_ = handle != nullptr ? *handle : SelectionHandle::top_right_rotate;
    end_ = info.on_interaction_end;
    shapes_.clear();
    initial_.clear();
    mark_.clear();
    const auto& selected = editor_.get_selected_shape_ids();
    std::vector<std::string> ids;
    for (const auto& id : selected) {
      const ShapeRecord* shape = editor_.get_shape(id);
      // Locked shapes, and shapes under a locked ancestor, stay where they are.
      if (shape == nullptr || shape->isLocked || editor_.has_locked_ancestor(*shape)) continue;
      // A shape inside a selected shape turns with it.
      bool ancestor_selected = false;
      // Walks the parent chain upward. The loop ends once parentId names nothing get_shape
      // returns, such as the page.
      for (const ShapeRecord* a = editor_.get_shape(shape->parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
        if (std::find(selected.begin(), selected.end(), a->id) != selected.end()) ancestor_selected = true;
      }
      if (ancestor_selected) continue;
      ids.push_back(id);
      // Stores the shape's local origin mapped into page space, which is the point the turn
      // carries around the centre.
      shapes_.push_back({id, editor_.get_shape_page_transform(id).apply({0, 0}), shape->rotation});
    }
    // The bounds are measured in the frame of the shared rotation, so an already turned selection
    // gets a box that hugs it.
    shared_rotation_ = shared_page_rotation(editor_, ids);
    const auto box = rotated_page_bounds(editor_, ids, shared_rotation_);
    // With nothing to turn, or in read-only mode, the drag ends at once. shapes_ is cleared so
    // update does nothing.
    if (!box || editor_.is_readonly()) {
      shapes_.clear();
      end_transform_interaction(editor_, *parent(), end_);
      return;
    }
    centre_ = box->centre();
    initial_angle_ = angle_from(centre_, editor_.inputs().origin_page_point);
    // The mark is taken before the util start hooks run, so roll_back also undoes what those hooks
    // change.
    mark_ = editor_.mark_history_stopping_point("rotate start");
    initial_ = records_of(editor_, ids);
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord&, const ShapeRecord& current) {
      return util.on_rotate_start(editor_, current);
    });
    // The first update sees the pointer at its origin, so delta is 0 unless Shift snapping moves
    // the shared rotation.
    update(false);
  }
  void clean_up() override {
    editor_.set_cursor("default", 0);
    shapes_.clear();
  }
  void roll_back() override {
    // An empty mark means on_enter ended early and nothing was changed.
    if (!mark_.empty()) editor_.bail_to_mark(mark_);
    tell_utils(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      util.on_rotate_cancel(editor_, initial, current);
    });
    end_transform_interaction(editor_, *parent(), end_);
  }
  void follow() override { update(false); }

 private:
  struct Turned {
    std::string id;
    PagePoint page_position;
    double rotation = 0;
  };
  // final is true only when called from finish, which enables rounding to whole degrees.
  void update(bool final) {
    if (shapes_.empty()) return;
    const InputState& in = editor_.inputs();
    // r is the selection's absolute rotation. Example: shared rotation 0.5, pointer started at
    // angle 0 and is now at 0.3, so r is 0.8.
    double r = shared_rotation_ + (angle_from(centre_, in.current_page_point) - initial_angle_);
    if (in.shift_key) {
      // Shift snaps to the nearest 15°. Example: 17.2° divided by 15° is about 1.15, which rounds
      // to 1, giving 15°.
      r = std::round(r / kSnapStep) * kSnapStep;
    } else if (final) {
      r = std::round(r / kDegree) * kDegree;
      // A finger lands on a right angle when it comes close.
      if (editor_.get_instance_state().isCoarsePointer) {
        const double quarter = std::numbers::pi / 2;
        const double nearest = std::round(r / quarter) * quarter;
        if (std::abs(r - nearest) <= 5 * kDegree) r = nearest;
      }
    }
    // Delta is taken after snapping, so the snap applies to the shared rotation and each shape
    // turns by the same amount.
    const double delta = r - shared_rotation_;
    editor_.set_cursor(handle_cursor(handle_), normalised(r));
    std::vector<ShapePartial> updates;
    for (const auto& t : shapes_) {
      const ShapeRecord* shape = editor_.get_shape(t.id);
      if (shape == nullptr) continue;
      const Vec2 turned = rotated_about({t.page_position.x, t.page_position.y}, {centre_.x, centre_.y}, delta);
      // Only a parent that is a shape has a transform to undo. Any other parent is treated as
      // identity, so page coordinates are used as local ones.
      const Affine parent_inverse =
          shape->parentId.starts_with("shape:") ? editor_.get_shape_page_transform(shape->parentId).inverted() : Affine{};
      const PagePoint local = parent_inverse.apply({turned.x, turned.y});
      ShapePartial partial;
      partial.id = t.id;
      partial.type = std::string(shape->type());
      partial.x = local.x;
      partial.y = local.y;
      partial.rotation = normalised(t.rotation + delta);
      updates.push_back(std::move(partial));
    }
    editor_.update_shapes(updates);
    // The hooks receive the records captured at the start, so each util can compare the current
    // record with its state before the turn.
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      return util.on_rotate(editor_, initial, current);
    });
  }
  void finish() override {
    update(true);
    apply_util_hook(editor_, initial_, [this](const ShapeUtil& util, const ShapeRecord& initial, const ShapeRecord& current) {
      return util.on_rotate_end(editor_, initial, current);
    });
    if (!shapes_.empty()) {
      std::vector<std::string> turned;
      for (const auto& t : shapes_) turned.push_back(t.id);
      // After turning, shapes may now lie inside or outside frames.
      editor_.recheck_frame_membership(turned);
    }
    end_transform_interaction(editor_, *parent(), end_);
  }
  std::string mark_;
  SelectionHandle handle_ = SelectionHandle::top_right_rotate;
  InteractionEnd end_;
  std::vector<Turned> shapes_;
  std::vector<ShapeRecord> initial_;
  double shared_rotation_ = 0;
  PagePoint centre_;
  double initial_angle_ = 0;
};

}  // namespace

std::unique_ptr<StateNode> make_select_rotating(Editor& editor) { return std::make_unique<SelectRotating>(editor); }

}  // namespace penvas
