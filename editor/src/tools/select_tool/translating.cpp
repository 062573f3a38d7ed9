#include "editor/editor.hpp"
#include "tools/input_state.hpp"
#include "tools/select_tool/select_tool.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Page space into a parent's space (the page itself is the identity).
Mat parent_inverse(Editor& editor, const std::string& parent_id) {
  if (!parent_id.starts_with("shape:")) return Mat{};
  return editor.get_shape_page_transform(parent_id).inverted();
}

}  // namespace

void SelectTranslating::on_enter(const TransitionInfo&, std::string_view) {
  moving_.clear();
  drop_target_.reset();
  const auto& selected = editor_.get_selected_shape_ids();
  for (const auto& id : selected) {
    const ShapeRecord* shape = editor_.get_shape(id);
    if (shape == nullptr || shape->isLocked || editor_.has_locked_ancestor(*shape)) continue;
    // A shape whose ancestor moves goes along with it already.
    bool ancestor_moves = false;
    for (const ShapeRecord* a = editor_.get_shape(shape->parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
      if (std::find(selected.begin(), selected.end(), a->id) != selected.end()) ancestor_moves = true;
    }
    if (ancestor_moves) continue;
    moving_.push_back({id, editor_.get_shape_page_transform(id).apply({0, 0}), shape->parentId, shape->index});
  }
  if (moving_.empty() || editor_.is_readonly()) {
    parent()->transition("idle");
    return;
  }
  mark_ = editor_.mark_history_stopping_point("translating");
  editor_.set_cursor("move");
  // Shapes that start in a frame leave it when the pointer does, even when
  // the first update already lands outside.
  if (const ShapeRecord* first = editor_.get_shape(moving_.front().parent_id); first != nullptr &&
      first->type() == "frame" &&
      std::all_of(moving_.begin(), moving_.end(), [&](const Moving& m) { return m.parent_id == first->id; })) {
    drop_target_ = first->id;
  }
  update();
}

void SelectTranslating::on_exit(const TransitionInfo&, std::string_view) {
  editor_.set_cursor("default");
  moving_.clear();
  drop_target_.reset();
}

void SelectTranslating::update() {
  const InputState& in = editor_.inputs();
  double dx = in.current_page_point.x - in.origin_page_point.x;
  double dy = in.current_page_point.y - in.origin_page_point.y;
  if (in.shift_key) {
    if (std::abs(dx) < std::abs(dy)) {
      dx = 0;
    } else {
      dy = 0;
    }
  }
  update_drop_target();
  std::vector<ShapePartial> updates;
  for (const auto& m : moving_) {
    const ShapeRecord* shape = editor_.get_shape(m.id);
    if (shape == nullptr) continue;
    const PagePoint local = parent_inverse(editor_, shape->parentId).apply({m.page_origin.x + dx, m.page_origin.y + dy});
    ShapePartial partial;
    partial.id = m.id;
    partial.type = std::string(shape->type());
    partial.x = local.x;
    partial.y = local.y;
    updates.push_back(std::move(partial));
  }
  editor_.update_shapes(updates);
}

std::optional<std::string> SelectTranslating::drop_target_at(PagePoint point) const {
  HitTestOptions options;
  options.hit_inside = true;
  options.hit_frame_inside = true;
  options.filter = [this](const ShapeRecord& shape) {
    if (shape.type() != "frame") return false;
    for (const auto& m : moving_) {
      if (m.id == shape.id) return false;
      for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
        if (a->id == m.id) return false;
      }
    }
    return true;
  };
  const ShapeRecord* frame = editor_.get_shape_at_point(point, options);
  if (frame == nullptr) return std::nullopt;
  return frame->id;
}

void SelectTranslating::update_drop_target() {
  const auto target = drop_target_at(editor_.inputs().current_page_point);
  if (target == drop_target_) return;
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
  drop_target_ = target;
  if (ids.empty()) return;
  editor_.reparent_shapes(ids, destination);
  // Back in the parent it came from, a shape takes its old place in the
  // drawing order when nothing has taken that place meanwhile.
  std::vector<ShapePartial> restore;
  for (const auto& m : moving_) {
    if (m.parent_id != destination || std::find(ids.begin(), ids.end(), m.id) == ids.end()) continue;
    const auto& siblings = editor_.shape_index().children_of(destination);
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

void SelectTranslating::on_pointer_move(const PointerEvent&) { update(); }

void SelectTranslating::on_key_down(const KeyEvent&) { update(); }

void SelectTranslating::on_key_up(const KeyEvent&) { update(); }

void SelectTranslating::finish() {
  update();
  parent()->transition("idle");
}

void SelectTranslating::on_pointer_up(const PointerEvent&) { finish(); }

void SelectTranslating::on_complete() { finish(); }

void SelectTranslating::on_interrupt() { finish(); }

void SelectTranslating::on_cancel() {
  editor_.bail_to_mark(mark_);
  parent()->transition("idle");
}

}  // namespace penvas
