/*
 * Handles editor selection changes, keyboard navigation between shapes, and the hovered and
 * focused-group ids. Selection is read through get_selected_shape_ids and written through
 * set_selected_shapes. select_all and adjacent_shape_id consider only siblings under one parent
 * that are neither locked nor under a locked ancestor. adjacent_shape_id sorts those siblings into
 * reading order to cycle next and previous, and for directions it scores neighbours by their
 * centre offsets. The hovered and focused-group ids are stored in the current page's instance
 * state.
 */
#include "editor/adjacent_shape.hpp"
#include "editor/editor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

Editor& Editor::deselect(const std::vector<std::string>& ids) {
  std::vector<std::string> next = get_selected_shape_ids();
  // The remaining selection keeps its order, and ids that are not selected are ignored.
  std::erase_if(next, [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
  return set_selected_shapes(next);
}

Editor& Editor::select_none() {
  // An empty selection returns early, so nothing is written.
  if (get_selected_shape_ids().empty()) return *this;
  return set_selected_shapes({});
}

Editor& Editor::select_all() {
  const auto& selected = get_selected_shape_ids();
  std::string parent = get_current_page_id();
  // With a selection, it selects every sibling of the selected shapes, but only when all of them
  // share one parent; otherwise it does nothing. Without a selection, it selects the current
  // page's children.
  if (!selected.empty()) {
    const ShapeRecord* first = get_shape(selected.front());
    if (first == nullptr) return *this;
    parent = first->parentId;
    for (const auto& id : selected) {
      const ShapeRecord* shape = get_shape(id);
      if (shape == nullptr || shape->parentId != parent) return *this;
    }
  }
  std::vector<std::string> ids;
  for (const auto& id : get_sorted_child_ids_for_parent(parent)) {
    const ShapeRecord* shape = get_shape(id);
    // Locked shapes and shapes under a locked ancestor are left out.
    if (shape != nullptr && !shape->isLocked && !has_locked_ancestor(*shape)) ids.push_back(id);
  }
  return set_selected_shapes(ids);
}

namespace {

struct Placed {
  std::string id;
  Box bounds;
  [[nodiscard]] double cx() const { return bounds.x + bounds.w / 2; }
  [[nodiscard]] double cy() const { return bounds.y + bounds.h / 2; }
};

// Rows top to bottom: a shape whose centre lies above the bottom of the
// row's first shape joins that row; within a row, left to right.
void sort_in_reading_order(std::vector<Placed>& shapes) {
  // Sorting by top and then by left makes each row begin with its topmost shape.
  std::sort(shapes.begin(), shapes.end(), [](const Placed& a, const Placed& b) {
    return a.bounds.y != b.bounds.y ? a.bounds.y < b.bounds.y : a.bounds.x < b.bounds.x;
  });
  std::vector<Placed> out;
  out.reserve(shapes.size());
  std::size_t row_start = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Placed& first = shapes[row_start];
    // Rows are tested against their first shape only: with a first shape at y = 0 and h = 10, a
    // centre at y = 8 joins the row, while one at y = 12 starts a new row.
    if (i > row_start && shapes[i].cy() > first.bounds.y + first.bounds.h) {
      std::sort(shapes.begin() + static_cast<std::ptrdiff_t>(row_start), shapes.begin() + static_cast<std::ptrdiff_t>(i),
                [](const Placed& a, const Placed& b) { return a.bounds.x < b.bounds.x; });
      row_start = i;
    }
  }
  // The last row is closed here, because the loop sorts a row only when the next one begins.
  std::sort(shapes.begin() + static_cast<std::ptrdiff_t>(row_start), shapes.end(),
            [](const Placed& a, const Placed& b) { return a.bounds.x < b.bounds.x; });
}

}  // namespace

Editor& Editor::select_adjacent_shape(AdjacentShape which) {
  const auto next = adjacent_shape_id(*this, which);
  const auto& selected = get_selected_shape_ids();
  // The selection is written only when the result differs from the current single selection.
  if (next && !(selected.size() == 1 && selected.front() == *next)) set_selected_shapes({*next});
  return *this;
}

std::optional<std::string> adjacent_shape_id(Editor& editor, AdjacentShape which) {
  const auto& selected = editor.get_selected_shape_ids();
  // Navigation starts from the last selected shape; with nothing selected it ranges over the
  // current page's children.
  const ShapeRecord* from = selected.empty() ? nullptr : editor.get_shape(selected.back());
  const std::string parent = from != nullptr ? from->parentId : editor.get_current_page_id();
  std::vector<Placed> siblings;
  for (const auto& id : editor.get_sorted_child_ids_for_parent(parent)) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr || shape->isLocked || editor.has_locked_ancestor(*shape)) continue;
    // Shapes without page bounds cannot be placed and are skipped.
    if (auto bounds = editor.get_shape_page_bounds(id)) siblings.push_back({id, *bounds});
  }
  if (siblings.empty()) return std::nullopt;
  sort_in_reading_order(siblings);
  const auto at = std::find_if(siblings.begin(), siblings.end(),
                               [&](const Placed& p) { return from != nullptr && p.id == from->id; });
  std::optional<std::string> next;
  if (which == AdjacentShape::next || which == AdjacentShape::prev) {
    if (at == siblings.end()) {
      // With no starting shape, next picks the first shape in reading order and prev the last.
      next = which == AdjacentShape::next ? siblings.front().id : siblings.back().id;
    } else {
      const auto i = static_cast<std::size_t>(at - siblings.begin());
      const std::size_t n = siblings.size();
      // Wraps around: with n = 3, next from i = 2 gives 0, and prev from i = 0 gives 2.
      next = siblings[which == AdjacentShape::next ? (i + 1) % n : (i + n - 1) % n].id;
    }
  } else if (at != siblings.end()) {
    // The nearest shape whose centre lies that way, sideways offsets
    // counting double so that a shape straight ahead wins over a closer
    // one off to the side.
    const double dx = which == AdjacentShape::left ? -1 : which == AdjacentShape::right ? 1 : 0;
    const double dy = which == AdjacentShape::up ? -1 : which == AdjacentShape::down ? 1 : 0;
    double best = std::numeric_limits<double>::infinity();
    for (const Placed& p : siblings) {
      if (p.id == at->id) continue;
      const double vx = p.cx() - at->cx(), vy = p.cy() - at->cy();
      // ahead is the offset along the direction, and the cross product below is the sideways
      // offset.
      const double ahead = vx * dx + vy * dy;
      if (ahead <= 0) continue;
      // Moving right, a shape at offset (10, 0) scores 10 and one at (4, 4) scores 4 + 8 = 12, so
      // the farther one straight ahead wins.
      const double score = ahead + 2 * std::abs(vx * dy - vy * dx);
      if (score < best) {
        best = score;
        next = p.id;
      }
    }
  }
  return next;
}

const ShapeRecord* Editor::get_outermost_selectable_shape(const ShapeRecord& shape) const {
  const auto& focused = get_focused_group_id();
  const ShapeRecord* outermost = &shape;
  // Climbs to the top, stopping just below the focused group, and keeps the highest group-like
  // ancestor; other ancestors are passed over but the climb continues.
  for (const ShapeRecord* a = get_shape(shape.parentId); a != nullptr; a = get_shape(a->parentId)) {
    if (focused && a->id == *focused) break;
    if (shape_utils_.of(a->type()).is_group_like(*a)) outermost = a;
  }
  return outermost;
}

const std::optional<std::string>& Editor::get_focused_group_id() const { return get_current_page_state().focusedGroupId; }

const std::optional<std::string>& Editor::get_hovered_shape_id() const { return get_current_page_state().hoveredShapeId; }

Editor& Editor::set_hovered_shape(const std::optional<std::string>& id) {
  // An unchanged hover causes no store write.
  if (get_hovered_shape_id() == id) return *this;
  run(
      [&] {
        InstancePageStateRecord next = get_current_page_state();
        next.hoveredShapeId = id;
        store_.put({next});
      },
      {HistoryMode::ignore, std::nullopt});
  return *this;
}

}  // namespace penvas
