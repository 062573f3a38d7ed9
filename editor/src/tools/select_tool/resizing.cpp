/*
 * Resizes the selection by dragging one of its handles. On entry the state gathers the shapes to
 * change, their starting records, bounds and page transforms, and the children that their parents
 * carry rather than resize. It also records the offset between the press and the handle's exact
 * spot, marks history (or reuses the creating mark), and runs each util's resize-start hook.
 * follow runs on every move: it derives a per-axis scale about the opposite handle or the centre,
 * applies locking, snapping and cursor flips, and resizes each shape from its starting state.
 * finish applies the last move and the end hooks; roll_back returns to the mark and reports the
 * cancel to the utils.
 */
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/select_tool/select_drag.hpp"
#include "tools/select_tool/creating_resize.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/select_tool/util_hooks.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"
#include "camera/camera_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace penvas {

namespace {

bool is_side(ResizeHandle h) { return h == ResizeHandle::left || h == ResizeHandle::right; }
bool is_top_or_bottom(ResizeHandle h) { return h == ResizeHandle::top || h == ResizeHandle::bottom; }

double sign_of(double v) { return v < 0 ? -1 : 1; }

Vec2 turned(Vec2 v, double radians) { return rotated_about(v, {0, 0}, radians); }

// True when the two angles differ by a whole number of quarter turns, within 1e-6: pi and 0 pass,
// pi/4 and 0 do not.
bool quarter_turns_apart(double a, double b) {
  const double step = std::numbers::pi / 2;
  const double r = std::fmod(std::abs(a - b), step);
  return r < 1e-6 || step - r < 1e-6;
}

// The selected shapes that a resize changes: locked ones stay, children of a
// selected shape go along with it (groups resize theirs, frames carry theirs).
std::vector<std::string> shapes_to_resize(Editor& editor) {
  const auto& selected = editor.get_selected_shape_ids();
  std::vector<std::string> out;
  // A recursive lambda that takes itself as an argument. A locked shape prunes its whole subtree,
  // and a group-like shape is never resized itself, though its children are when the util allows.
  const auto add = [&](const std::string& id, const auto& self) -> void {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr || shape->isLocked || editor.has_locked_ancestor(*shape)) return;
    const ShapeUtil& util = editor.shape_utils().of(shape->type());
    if (!util.is_group_like(*shape)) out.push_back(id);
    if (!util.can_resize_children(*shape)) return;
    for (const auto& child : editor.get_sorted_child_ids_for_parent(id)) self(child, self);
  };
  for (const auto& id : selected) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr) continue;
    bool ancestor_selected = false;
    // A shape under a selected ancestor is skipped, so no shape is reached twice through its
    // ancestor.
    for (const ShapeRecord* a = editor.get_shape(shape->parentId); a != nullptr; a = editor.get_shape(a->parentId)) {
      if (std::find(selected.begin(), selected.end(), a->id) != selected.end()) ancestor_selected = true;
    }
    if (!ancestor_selected) add(id, add);
  }
  return out;
}

}  // namespace

namespace {

// Dragging a resize handle; one undo step per drag, Escape puts everything
// back as it was at the press.
class SelectResizing : public SelectDrag {
 public:
  explicit SelectResizing(Editor& editor) : SelectDrag("resizing", editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view) override {
    const auto* handle = std::any_cast<SelectionHandle>(&info.details);
    handle_ = handle != nullptr ? *handle : SelectionHandle::bottom_right;
    std::string creating_mark;
    if (const auto* creating = std::any_cast<CreatingResize>(&info.details)) {
      handle_ = creating->handle;
      creating_mark = creating->creating_mark;
    }
    end_ = info.on_interaction_end;
    shapes_.clear();
    mark_.clear();
    const auto box = selection_rotated_page_bounds(editor_);
    const auto ids = shapes_to_resize(editor_);
    // With no box, nothing resizable (for example everything locked) or a read-only editor, the
    // drag ends at once; only an empty selection logs a warning.
    if (!box || ids.empty() || editor_.is_readonly()) {
      if (editor_.get_selected_shape_ids().empty()) editor_.host().log_warning("Resizing with nothing selected");
      end_transform_interaction(editor_, *parent(), end_);
      return;
    }
    box_ = *box;
    can_deform_ = true;
    for (const auto& id : ids) {
      const ShapeRecord& shape = *editor_.get_shape(id);
      const ShapeUtil& util = editor_.shape_utils().of(shape.type());
      Resized r{shape, editor_.get_shape_local_bounds(shape), editor_.get_shape_page_transform(id),
                util.is_aspect_ratio_locked(shape)};
      // Free per-axis stretching needs every shape to be square to the box. An aspect-locked
      // shape, or one turned by other than whole quarter turns, forces uniform scaling.
      if (r.aspect_locked || !quarter_turns_apart(r.page_transform.rotation(), box_.rotation)) can_deform_ = false;
      shapes_.push_back(std::move(r));
    }
    carried_.clear();
    for (const auto& r : shapes_) {
      // Only children of shapes whose util does not resize its children are carried, and locked
      // children stay where they are.
      if (editor_.shape_utils().of(r.shape.type()).can_resize_children(r.shape)) continue;
      for (const auto& child_id : editor_.get_sorted_child_ids_for_parent(r.shape.id)) {
        const ShapeRecord* child = editor_.get_shape(child_id);
        if (child == nullptr || child->isLocked) continue;
        // Both the child's local position and its page origin are kept, so pin_frame_children can
        // either restore the local position or hold the page spot.
        carried_.push_back({child_id, r.shape.id, {child->x, child->y}, editor_.get_shape_page_transform(child_id).apply({0, 0})});
      }
    }
    selected_count_ = editor_.get_selected_shape_ids().size();
    // A lone shape whose util lets side handles set its width follows its own locking rule in
    // follow.
    single_text_ = selected_count_ == 1 && shapes_.size() == 1 && editor_.shape_utils().of(shapes_.front().shape.type()).side_handles_set_width(shapes_.front().shape);
    const PagePoint fraction = handle_fraction(resize_handle_of(handle_));
    const PagePoint at = box_.at(fraction.x, fraction.y);
    const PagePoint origin = editor_.inputs().origin_page_point;
    // The press offset from the handle's exact point; follow subtracts it so that the handle's
    // spot, not the raw pointer, drives the scale.
    handle_offset_ = {origin.x - at.x, origin.y - at.y};
    // Sizing a shape just made belongs to its making: one undo step, and
    // Escape takes the shape back.
    mark_ = creating_mark.empty() ? editor_.mark_history_stopping_point("starting resizing") : creating_mark;
    // The start hooks run on the starting records before the first follow.
    apply_util_hook(editor_, initial_records(), [this](const ShapeUtil& util, const ShapeRecord&, const ShapeRecord& current) {
      return util.on_resize_start(editor_, current);
    });
    follow();
  }
  void clean_up() override {
    editor_.set_cursor("default", 0);
    editor_.clear_snap_indicators();
    // Resetting scene_view_ forces the next resize to rebuild its snap targets.
    scene_ = SnapScene{};
    scene_view_.reset();
    shapes_.clear();
    carried_.clear();
  }
  void roll_back() override {
    // An empty mark means on_enter ended before marking, so there is nothing to undo.
    if (!mark_.empty()) editor_.bail_to_mark(mark_);
    tell_utils(editor_, initial_records(), [this](const ShapeUtil& util, const ShapeRecord& initial,
                                                  const ShapeRecord& current) {
      util.on_resize_cancel(editor_, initial, current);
    });
    end_transform_interaction(editor_, *parent(), end_);
  }

 private:
  struct Resized {
    ShapeRecord shape;
    Box bounds;
    Affine page_transform;
    bool aspect_locked = false;
  };
  // A child of a resized frame: held at its page position while the
  // accelerator key is down, else carried along with the frame.
  struct Carried {
    std::string id;
    std::string frame_id;
    PagePoint local;
    PagePoint page_origin;
  };
  void follow() override {
    if (shapes_.empty()) return;
    const InputState& in = editor_.inputs();
    const ResizeHandle handle = resize_handle_of(handle_);
    // Shift locks the aspect, and so does any shape that cannot stretch freely.
    bool locked = in.shift_key || !can_deform_;
    // A lone text keeps its proportions except when its width is dragged.
    if (single_text_) locked = !is_side(handle);
    const bool from_centre = in.alt_key;
    const double rotation = box_.rotation;

    // p is the handle's spot now and q is its spot at the press, both with the grab offset
    // removed.
    Vec2 p{in.current_page_point.x - handle_offset_.x, in.current_page_point.y - handle_offset_.y};
    const Vec2 q{in.origin_page_point.x - handle_offset_.x, in.origin_page_point.y - handle_offset_.y};
    editor_.clear_snap_indicators();
    // Sides only line up with other shapes' points while they stay upright.
    if (is_snap_key_on(editor_) && quarter_turns_apart(rotation, 0)) p = p + snap_nudge(p - q, from_centre, locked);
    const PagePoint fraction = handle_fraction(handle);
    // The scale origin is the point at the mirrored fraction, so a handle at fraction (0,0) scales
    // about (1,1); with alt held it is the box centre instead.
    const PagePoint o_page = from_centre ? box_.centre() : box_.at(1 - fraction.x, 1 - fraction.y);
    const Vec2 o{o_page.x, o_page.y};
    // Both offsets are turned into the box's frame, so the scale runs along the box's own axes:
    // pressed 100 to the right of the origin and now 150 to the right gives s.x = 1.5.
    const Vec2 a = turned(p - o, -rotation);
    const Vec2 b = turned(q - o, -rotation);
    Vec2 s{a.x / b.x, a.y / b.y};
    // A zero press offset on an axis gives inf or NaN; side handles have none across the box, for
    // example. That axis then keeps a scale of 1.
    if (!std::isfinite(s.x)) s.x = 1;
    if (!std::isfinite(s.y)) s.y = 1;
    // When locked, side handles copy |s.x| to y and top and bottom copy |s.y| to x. Corners take
    // the larger magnitude on both axes and keep each sign, so 2 and -1.2 become 2 and -2.
    if (locked) {
      if (is_side(handle)) {
        s.y = std::abs(s.x);
      } else if (is_top_or_bottom(handle)) {
        s.x = std::abs(s.y);
      } else if (std::abs(s.x) > std::abs(s.y)) {
        s.y = sign_of(s.y) * std::abs(s.x);
      } else {
        s.x = sign_of(s.x) * std::abs(s.y);
      }
    } else if (is_top_or_bottom(handle)) {
      s.x = 1;
    } else if (is_side(handle)) {
      s.y = 1;
    }

    std::string_view cursor = handle_cursor(handle_);
    // A flip on exactly one axis mirrors the drag direction, so the two diagonal cursors swap.
    if ((s.x < 0) != (s.y < 0)) {
      if (cursor == "nwse-resize") {
        cursor = "nesw-resize";
      } else if (cursor == "nesw-resize") {
        cursor = "nwse-resize";
      }
    }
    editor_.set_cursor(cursor, rotation);

    // A single shape resizes its own bounds, while several shapes are scaled together about the
    // shared origin.
    const bool single = selected_count_ == 1 && shapes_.size() == 1;
    for (const auto& r : shapes_) {
      ResizeShapeOptions options;
      options.initial_shape = r.shape;
      options.initial_bounds = r.bounds;
      options.initial_page_transform = r.page_transform;
      options.drag_handle = handle;
      options.mode = single ? ResizeMode::resize_bounds : ResizeMode::scale_shape;
      options.scale_origin = o_page;
      // For the lone width-setting shape the lock follows the handle rule above, not the shape's
      // own flag.
      options.is_aspect_ratio_locked = single_text_ ? locked : r.aspect_locked;
      options.scale_axis_rotation = rotation;
      editor_.resize_shape(r.shape.id, s, options);
    }
    // Runs after every resize, so children switch between pinned and carried whenever the
    // accelerator key changes mid-drag.
    pin_frame_children(in.accel_key());
  }
  // Where the dragged sides land on other shapes' snap points, as a nudge
  // to the handle's page movement.
  [[nodiscard]] Vec2 snap_nudge(Vec2 drag, bool from_centre, bool aspect_locked) {
    const PageBox view = editor_.camera().viewport_page_bounds();
    // The snap scene is cached per viewport and rebuilt only when the visible page area changes.
    if (!scene_view_ || !(*scene_view_ == view)) {
      scene_ = SnapScene(snap_targets(editor_, editor_.get_selected_shape_ids()));
      scene_view_ = view;
    }
    // Upright (or turned by quarter turns), the box's corners are the page
    // bounds' corners; which of its sides the handle moves is read from where
    // the handle sits on them.
    const PagePoint a = box_.at(0, 0);
    const PagePoint c = box_.at(1, 1);
    const Box initial{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    const PagePoint fraction = handle_fraction(resize_handle_of(handle_));
    const PagePoint h = box_.at(fraction.x, fraction.y);
    // Classifies a handle coordinate as the low edge, the high edge or neither (the middle of a
    // side), within 1e-6.
    const auto side = [](double v, double lo, double size) {
      if (std::abs(v - lo) < 1e-6) return SnapEdge::min;
      if (std::abs(v - (lo + size)) < 1e-6) return SnapEdge::max;
      return SnapEdge::none;
    };
    ResizeSnapRequest request;
    request.initial = initial;
    // A corner moves one edge on each axis; a side handle's cross axis gets none and does not snap
    // there.
    request.x_edge = side(h.x, initial.x, initial.w);
    request.y_edge = side(h.y, initial.y, initial.h);
    request.drag = drag;
    request.from_centre = from_centre;
    request.aspect_locked = aspect_locked;
    SnapResult result = snap_resize(scene_, request, snap_threshold(editor_));
    editor_.set_snap_indicators(std::move(result.indicators));
    return result.nudge;
  }
  void pin_frame_children(bool pin) {
    std::vector<ShapePartial> moves;
    for (const auto& c : carried_) {
      const ShapeRecord* child = editor_.get_shape(c.id);
      if (child == nullptr) continue;
      const PagePoint local =
          pin ? editor_.get_shape_page_transform(c.frame_id).inverted().apply(c.page_origin) : c.local;
      // Unchanged positions are skipped, so a move that shifts no child issues no update.
      if (local.x == child->x && local.y == child->y) continue;
      ShapePartial move;
      move.id = c.id;
      move.type = std::string(child->type());
      move.x = local.x;
      move.y = local.y;
      moves.push_back(std::move(move));
    }
    if (!moves.empty()) editor_.update_shapes(moves);
  }
  [[nodiscard]] std::vector<ShapeRecord> initial_records() const {
    std::vector<ShapeRecord> out;
    out.reserve(shapes_.size());
    for (const auto& r : shapes_) out.push_back(r.shape);
    return out;
  }
  void finish() override {
    // The final follow applies the last pointer position before the end hooks see the result.
    follow();
    editor_.clear_snap_indicators();
    apply_util_hook(editor_, initial_records(), [this](const ShapeUtil& util, const ShapeRecord& initial,
                                                       const ShapeRecord& current) {
      return util.on_resize_end(editor_, initial, current);
    });
    // A resize can move shapes into or out of frames, so membership is rechecked for the
    // selection.
    if (!shapes_.empty()) editor_.recheck_frame_membership(editor_.get_selected_shape_ids());
    end_transform_interaction(editor_, *parent(), end_);
  }
  std::string mark_;
  SelectionHandle handle_ = SelectionHandle::bottom_right;
  InteractionEnd end_;
  std::vector<Resized> shapes_;
  std::vector<Carried> carried_;
  RotatedBox box_;
  PagePoint handle_offset_;
  bool can_deform_ = true;
  bool single_text_ = false;
  std::size_t selected_count_ = 0;
  SnapScene scene_;
  std::optional<PageBox> scene_view_;
};

}  // namespace

std::unique_ptr<StateNode> make_select_resizing(Editor& editor) { return std::make_unique<SelectResizing>(editor); }

}  // namespace penvas
