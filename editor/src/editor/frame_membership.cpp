/*
 * Reassigns shapes to frames after they move. The helpers measure overlap: a frame's visible area
 * is its page bounds cut by each clipping ancestor, and a shape overlaps a frame when its page
 * bounds meet that area with positive width and height. recheck_frame_membership works inside one
 * run call. It collects the moved shapes plus the direct children of moved frames, pops out of its
 * frame any such shape that no longer overlaps it, then moves each popped or moved unframed shape
 * into the topmost sibling frame it overlaps.
 */
#include "editor/editor.hpp"

#include <algorithm>
#include <optional>

namespace penvas {

namespace {

std::optional<Box> intersection(const Box& a, const Box& b) {
  const double x0 = std::max(a.x, b.x);
  const double y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.x + a.w, b.x + b.w);
  const double y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that only touch give no intersection: a=(0,0,10,10) and b=(10,0,5,5) give x0=10 and
  // x1=10, so nullopt.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Box{x0, y0, x1 - x0, y1 - y0};
}

// The part of a frame that shows: its page bounds cut by every ancestor that
// clips its children.
std::optional<Box> visible_area(Editor& editor, const ShapeRecord& frame) {
  std::optional<Box> area = editor.get_shape_page_bounds(frame.id);
  // Walks up the parent chain until the top, stopping early once the area has become empty.
  for (const ShapeRecord* a = editor.get_shape(frame.parentId); a != nullptr && area; a = editor.get_shape(a->parentId)) {
    if (!editor.clips_children(*a)) continue;
    const auto bounds = editor.get_shape_page_bounds(a->id);
    // A clipping ancestor without page bounds empties the area as well.
    area = bounds ? intersection(*area, *bounds) : std::nullopt;
  }
  return area;
}

bool overlaps_area(Editor& editor, const std::string& id, const ShapeRecord& frame) {
  const auto area = visible_area(editor, frame);
  const auto bounds = editor.get_shape_page_bounds(id);
  return area && bounds && intersection(*area, *bounds).has_value();
}

bool is_frame(Editor& editor, const ShapeRecord* shape) {
  return shape != nullptr && editor.shape_utils().of(shape->type()).is_frame_like(*shape);
}

}  // namespace

Editor& Editor::recheck_frame_membership(const std::vector<std::string>& moved_ids) {
  // Nothing changes for an empty list or in a readonly editor.
  if (moved_ids.empty() || is_readonly()) return *this;
  run([&] {
    // A moved frame may have left some of its own children outside.
    std::vector<std::string> checked;
    for (const auto& id : moved_ids) {
      const ShapeRecord* shape = get_shape(id);
      if (shape == nullptr) continue;
      checked.push_back(id);
      if (is_frame(*this, shape)) {
        // Only direct children of a moved frame are added, not deeper descendants.
        for (auto& child : get_sorted_child_ids_for_parent(id)) checked.push_back(std::move(child));
      }
    }

    std::vector<std::string> homeless;
    for (const auto& id : checked) {
      const ShapeRecord* shape = get_shape(id);
      if (shape == nullptr || shape->isLocked || has_locked_ancestor(*shape)) continue;
      const ShapeRecord* parent = get_shape(shape->parentId);
      if (is_frame(*this, parent)) {
        // Locked frames keep what they hold.
        if (parent->isLocked || overlaps_area(*this, id, *parent)) continue;
        // The frame's util may refuse to give up this type of child, in which case the shape
        // stays.
        if (!shape_utils_.of(parent->type()).can_remove_children_of_type(*parent, shape->type())) continue;
        // The parent's index is copied into a string before reparent_shapes runs, so the argument
        // does not point into a record the move may rewrite.
        const std::string above = parent->index;
        reparent_shapes({id}, parent->parentId, above);
        homeless.push_back(id);
      } else if (std::find(moved_ids.begin(), moved_ids.end(), id) != moved_ids.end()) {
        homeless.push_back(id);
      }
    }

    // Each joins the topmost frame beside it (same page, group or enclosing
    // frame) that it now overlaps.
    for (const auto& id : homeless) {
      const ShapeRecord* shape = get_shape(id);
      if (shape == nullptr) continue;
      // Siblings are the children of the shape's current parent, which for a popped shape is the
      // old frame's parent.
      const auto siblings = get_sorted_child_ids_for_parent(shape->parentId);
      // Reverse sorted order tries the topmost sibling first; the first frame that accepts the
      // type and overlaps wins.
      for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == id) continue;
        const ShapeRecord* frame = get_shape(*it);
        if (!is_frame(*this, frame) || !shape_utils_.of(frame->type()).can_receive_new_children_of_type(*frame, shape->type())) {
          continue;
        }
        if (!overlaps_area(*this, id, *frame)) continue;
        reparent_shapes({id}, frame->id);
        break;
      }
    }
  });
  return *this;
}

}  // namespace penvas
