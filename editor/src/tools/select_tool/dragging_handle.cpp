/*
 * Finds the handle of a lone selected shape under the pointer and runs the two states that follow
 * a press on it: pointing, which waits for a drag or long press, and dragging, which moves the
 * handle. Pointing hands its ShapeHandleGrab to `dragging_handle` as the transition details. While
 * dragging, each pointer move, modifier key change or tick recomputes the handle from the
 * pointer's offset since the press, measured in the shape's own space. It then applies Shift's
 * angle steps and snapping, and asks the shape's util to reshape the shape from the copy taken on
 * entry. Ending either rechecks frame membership or bails to the history mark, then gives control
 * back through `end_transform_interaction`.
 */
#include "tools/select_tool/dragging_handle.hpp"

#include "camera/camera_controller.hpp"
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/select_tool/snapping/handle_snapping.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"
#include "tools/tool_state.hpp"

#include <cmath>
#include <numbers>

namespace penvas {

namespace {

// Pointer speeds below this (screen pixels per millisecond) aim carefully.
constexpr double kSlowPointer = 0.5;
// Resting on a new target this long makes the end precise.
constexpr double kPointingPreciseMs = 320;
// Screen pixels from a handle's centre that still grab it.
constexpr double kHandleRadiusPx = 8;

Vec2 vec(PagePoint p) { return {p.x, p.y}; }

// Asks the util for the shape's current handles and returns a copy of the one with this id. With
// no match it returns nullopt, and the dragging state then ends at once.
std::optional<ShapeHandle> find_handle(Editor& editor, const ShapeRecord& shape, const std::string& id) {
  for (ShapeHandle& handle : editor.shape_utils().of(shape.type()).get_handles(editor, shape)) {
    if (handle.id == id) return handle;
  }
  return std::nullopt;
}

// What Shift turns a handle about: the next vertex in index order, else the
// nearest earlier one (an arrow's other end, a line's neighbouring point).
Vec2 pivot_for(const std::vector<ShapeHandle>& handles, const ShapeHandle& dragged) {
  // With vertices of index 0, 1 and 2 and index 1 dragged, `after` ends as 2. Dragging 2 leaves
  // `after` empty, so 1 is used. With no other vertex the pivot is the origin of the shape's
  // space.
  const ShapeHandle* before = nullptr;
  const ShapeHandle* after = nullptr;
  for (const ShapeHandle& other : handles) {
    if (other.id == dragged.id || other.kind != ShapeHandle::Kind::vertex || other.id == "middle") continue;
    if (other.index < dragged.index) {
      if (before == nullptr || before->index < other.index) before = &other;
    } else if (other.index > dragged.index) {
      if (after == nullptr || other.index < after->index) after = &other;
    }
  }
  if (after != nullptr) return after->point;
  return before != nullptr ? before->point : Vec2{};
}

// A grid step in page units: a page x of 23.7 rounds to 20.
constexpr double kGridSize = 10;

}  // namespace

std::optional<ShapeHandleGrab> shape_handle_at(Editor& editor, PagePoint point) {
  const auto& selected = editor.get_selected_shape_ids();
  // Only a single selected, unlocked shape offers its handles.
  if (selected.size() != 1) return std::nullopt;
  const ShapeRecord* shape = editor.get_shape(selected.front());
  if (shape == nullptr || shape->isLocked || editor.has_locked_ancestor(*shape)) return std::nullopt;
  const auto handles = editor.shape_utils().of(shape->type()).get_handles(editor, *shape);
  if (handles.empty()) return std::nullopt;
  const Affine page = editor.get_shape_page_transform(shape->id);
  // The grab radius stays 8 screen pixels at any zoom: at zoom 2 it is 4 page units.
  const double reach = kHandleRadiusPx / editor.camera().zoom_level();
  std::optional<ShapeHandleGrab> best;
  double best_d = reach;
  for (const ShapeHandle& handle : handles) {
    // Handles come in the shape's space, so each is moved to the page before measuring. Because
    // the test is `<=`, a later handle at the same distance replaces an earlier one.
    const PagePoint at = page.apply({handle.point.x, handle.point.y});
    const double d = std::hypot(at.x - point.x, at.y - point.y);
    // Ends win over the middle where they overlap on a short arrow.
    if (d <= best_d && (!best || handle.kind != ShapeHandle::Kind::virtual_point)) {
      best = ShapeHandleGrab{};
      best->shape_id = shape->id;
      best->handle_id = handle.id;
      best_d = d;
    }
  }
  return best;
}

// --- pointing a handle ------------------------------------------------------------

namespace {

// Pressed on a shape's handle: a drag starts dragging it, a release selects
// nothing new and goes back to idle.
class SelectPointingShapeHandle : public ToolState {
 public:
  explicit SelectPointingShapeHandle(Editor& editor)
      : ToolState("pointing_shape_handle", editor, kBackToIdle) {}

 protected:
  // `grab_` is only overwritten when the details hold a ShapeHandleGrab.
  void on_enter(const TransitionInfo& info, std::string_view) override {
    if (const auto* grab = std::any_cast<ShapeHandleGrab>(&info.details)) grab_ = *grab;
    editor_.set_cursor("grabbing");
    // Pressing a bound end already shows what it is attached to.
    if (grab_.handle_id == "start" || grab_.handle_id == "end") {
      ArrowWorld& world = arrow_world(editor_);
      if (const auto binding = world.binding(grab_.shape_id, grab_.handle_id)) world.set_hint(ArrowHint{binding->toId});
    }
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    // Clears the attachment hint that on_enter may have shown, whichever state comes next.
    arrow_world(editor_).set_hint(std::nullopt);
  }
  void on_pointer_move(const PointerEvent& event) override {
    // Moves before the drag threshold is passed are ignored.
    if (editor_.inputs().is_dragging) start(event);
  }
  void on_long_press(const PointerEvent& event) override { start(event); }
  void on_pointer_up(const PointerEvent&) override { parent()->transition("idle"); }

 private:
  void start(const PointerEvent& event) {
    // A read-only editor never starts the drag, so the shape cannot change.
    if (editor_.is_readonly()) {
      parent()->transition("idle");
      return;
    }
    parent()->transition("dragging_handle", TransitionInfo{event, {}, grab_});
  }
  ShapeHandleGrab grab_;
};

// --- dragging a handle ------------------------------------------------------------

class SelectDraggingHandle : public ToolState {
 public:
  // Escape undoes the drag, while completing or being interrupted keeps it.
  explicit SelectDraggingHandle(Editor& editor)
      : ToolState("dragging_handle", editor,
                  {.cancel = Ending::roll_back, .complete = Ending::finish, .interrupt = Ending::finish}) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    // The same node serves every drag, so whatever the last drag left is cleared first. An empty
    // `initial_` also keeps update from acting.
    grab_ = {};
    initial_.reset();
    target_.reset();
    end_ = info.on_interaction_end;
    if (const auto* grab = std::any_cast<ShapeHandleGrab>(&info.details)) grab_ = *grab;
    const ShapeRecord* shape = editor_.get_shape(grab_.shape_id);
    const auto handle = shape != nullptr ? find_handle(editor_, *shape, grab_.handle_id) : std::nullopt;
    // Without the shape or the handle the state ends before any history mark is set.
    if (shape == nullptr || !handle) {
      end_transform_interaction(editor_, *parent(), end_);
      return;
    }
    // A shape made by this drag already carries its creation mark, so Escape also takes back the
    // creation. Otherwise a fresh mark is set here.
    if (!grab_.creating) grab_.mark = editor_.mark_history_stopping_point("dragging handle");
    editor_.set_cursor(grab_.creating ? "cross" : "grabbing");
    const ShapeUtil& util = editor_.shape_utils().of(shape->type());
    // The util may change the shape when the drag starts. The shape is read again so that
    // `initial_` holds the changed record.
    if (auto started = util.on_handle_drag_start(editor_, *shape)) {
      editor_.update_shapes({ShapePartial::from_record(*started)});
      shape = editor_.get_shape(grab_.shape_id);
    }
    initial_ = *shape;
    handle_ = *handle;
    // When creating, the handle starts at the press point in the shape's space, not where the util
    // put it.
    if (grab_.creating) handle_.point = arrow_world(editor_).from_page(shape->id, vec(editor_.inputs().origin_page_point));
    // Shift turns the handle about the shape's other end.
    other_end_ = pivot_for(util.get_handles(editor_, *shape), handle_);
    // Precision comes from the grab, Alt, or an existing binding that is marked precise. The bound
    // shape becomes the current target, so the rest timer starts counting from entry.
    precise_ = grab_.is_precise || editor_.inputs().alt_key;
    if (handle_.can_bind) {
      const auto binding = arrow_world(editor_).binding(shape->id, handle_.id);
      if (binding) {
        precise_ = precise_ || binding->props.isPrecise;
        target_ = binding->toId;
      }
    }
    target_since_ms_ = editor_.host().now_ms();
    update();
  }
  void on_exit(const TransitionInfo&, std::string_view) override {
    arrow_world(editor_).set_hint(std::nullopt);
    editor_.clear_snap_indicators();
  }
  void on_tick(const TickEvent&) override {
    // The precise timer runs while the pointer rests.
    if (!precise_ && target_) {
      const bool was = precise_;
      track_precision();
      if (precise_ != was) update();
    }
  }
  void on_pointer_move(const PointerEvent&) override { update(); }
  void on_key_down(const KeyEvent& event) override {
    // Modifier keys change Shift angles, precision and snapping without any pointer move, so the
    // shape is recomputed.
    if (event.key == "Shift" || event.key == "Alt" || event.key == "Control" || event.key == "Meta") update();
  }
  void on_key_up(const KeyEvent& event) override {
    if (event.key == "Shift" || event.key == "Alt" || event.key == "Control" || event.key == "Meta") update();
  }
  void on_pointer_up(const PointerEvent&) override { finish(); }

 private:
  // The handle moves by the pointer's offset since the press, in shape space. A handle at (100, 0)
  // with the pointer moved from (10, 10) to (40, 30) goes to (130, 20). If the shape has vanished
  // mid-drag, everything rolls back.
  void update() {
    if (!initial_) return;
    const ShapeRecord* shape = editor_.get_shape(grab_.shape_id);
    if (shape == nullptr) {
      roll_back();
      return;
    }
    track_precision();
    const InputState& in = editor_.inputs();
    ArrowWorld& world = arrow_world(editor_);
    // The pointer's movement, turned into the shape's space.
    const Vec2 origin_local = world.from_page(shape->id, vec(in.origin_page_point));
    const Vec2 now_local = world.from_page(shape->id, vec(in.current_page_point));
    ShapeHandle moved = handle_;
    moved.point = handle_.point + (now_local - origin_local);
    // Shift rounds the direction from the pivot to 15° steps and keeps the length. For d = (10, 9)
    // the angle is 42°, which rounds to 45°, and the length of 13.45 puts the point at pivot +
    // (9.51, 9.51). The middle handle is exempt.
    if (in.shift_key && handle_.id != "middle") {
      const Vec2 d = moved.point - other_end_;
      const double step = std::numbers::pi / 12;
      const double angle = std::round(std::atan2(d.y, d.x) / step) * step;
      moved.point = other_end_ + Vec2{std::cos(angle), std::sin(angle)} * length(d);
    }
    // Snapping runs after the Shift rounding and can replace its result.
    if (handle_.can_snap) moved.point = snapped_point(*shape, moved);
    // The util always gets the shape as it was at drag start, so each update derives from
    // `initial_` and errors do not pile up.
    HandleDrag drag{moved, *initial_, precise_};
    const ShapeUtil& util = editor_.shape_utils().of(shape->type());
    if (auto changed = util.on_handle_drag(editor_, *shape, drag)) {
      editor_.update_shapes({ShapePartial::from_record(*changed)});
    }
  }
  // Snapped to what is near (with the snap key) or to the grid.
  [[nodiscard]] Vec2 snapped_point(const ShapeRecord& shape, const ShapeHandle& moved) {
    // With the snap key held, a nearby snap target wins. If none is near, it falls through to the
    // grid. Without the key, old snap indicators are cleared.
    if (is_snap_key_on(editor_)) {
      if (const auto snapped = snap_handle(editor_, shape, moved)) return *snapped;
    } else {
      editor_.clear_snap_indicators();
    }
    if (!editor_.get_instance_state().isGridMode) return moved.point;
    // The grid is rounded in page space and mapped back, so points land on the page grid however
    // the shape is rotated.
    const Affine to_page = editor_.get_shape_page_transform(shape.id);
    const PagePoint at = to_page.apply({moved.point.x, moved.point.y});
    const PagePoint on_grid{std::round(at.x / kGridSize) * kGridSize, std::round(at.y / kGridSize) * kGridSize};
    const PagePoint local = to_page.inverted().apply(on_grid);
    return {local.x, local.y};
  }
  // Precise when the end rests on its target long enough or moves slowly.
  void track_precision() {
    // With the accel key held no target is looked for, which drops the target and precision. A new
    // target restarts the timer and is precise at once if the pointer moves slower than 0.5 px/ms
    // or Alt is down. Staying on the same target becomes precise after 320 ms.
    if (!initial_ || !handle_.can_bind) return;
    const InputState& in = editor_.inputs();
    ArrowWorld& world = arrow_world(editor_);
    const ShapeRecord* shape = editor_.get_shape(grab_.shape_id);
    if (shape == nullptr) return;
    const auto* arrow = std::get_if<ArrowProps>(&shape->props);
    const bool elbow = arrow != nullptr && arrow->kind == "elbow";
    const ShapeRecord* target = in.accel_key() ? nullptr : world.target_at(vec(in.current_page_point), *shape, elbow);
    const double now = editor_.host().now_ms();
    if (target == nullptr) {
      target_.reset();
      precise_ = false;
      return;
    }
    if (!target_ || *target_ != target->id) {
      target_ = target->id;
      target_since_ms_ = now;
      const double speed = std::hypot(in.pointer_velocity.x, in.pointer_velocity.y);
      precise_ = speed < kSlowPointer || in.alt_key;
      return;
    }
    if (in.alt_key || now - target_since_ms_ >= kPointingPreciseMs) precise_ = true;
  }
  void finish() override {
    // Frame membership is only rechecked when the shape still exists.
    if (editor_.get_shape(grab_.shape_id) != nullptr) editor_.recheck_frame_membership({grab_.shape_id});
    end_transform_interaction(editor_, *parent(), end_);
  }
  void roll_back() override {
    // The mark is either this drag's or the creation's, so a drag that created the shape removes
    // it.
    if (!grab_.mark.empty()) editor_.bail_to_mark(grab_.mark);
    end_transform_interaction(editor_, *parent(), end_);
  }
  ShapeHandleGrab grab_;
  InteractionEnd end_;
  std::optional<ShapeRecord> initial_;
  ShapeHandle handle_;
  // The Shift pivot, in the shape's space.
  Vec2 other_end_;
  bool precise_ = false;
  std::optional<std::string> target_;
  double target_since_ms_ = 0;
};

}  // namespace

// The factories hand these states to the select tool; each call makes a new node.
std::unique_ptr<StateNode> make_select_pointing_shape_handle(Editor& editor) {
  return std::make_unique<SelectPointingShapeHandle>(editor);
}

std::unique_ptr<StateNode> make_select_dragging_handle(Editor& editor) {
  return std::make_unique<SelectDraggingHandle>(editor);
}

}  // namespace penvas
