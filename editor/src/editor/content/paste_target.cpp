/*
 * Decides where pasted shapes go. The constructor records the pasted ids and the types of the
 * content's roots. parent() picks the roots' container: the topmost shape showing the given point
 * that accepts every root type, or the single container shared by the selection, and otherwise the
 * page. frame_at finds the topmost frame-like shape at a point that accepts a type, skipping
 * shapes just put and anything inside them.
 */
#include "editor/content/paste_target.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

namespace {

// Inside the shape's geometry (its interior counts), and not in a part that
// a clipping ancestor hides.
bool shows_point(Editor& editor, const ShapeRecord& shape, PagePoint point) {
  // The shape itself is always tested, and its ancestors only when they clip children. Any miss
  // means the point is hidden.
  for (const ShapeRecord* s = &shape; s != nullptr; s = editor.get_shape(s->parentId)) {
    if (s != &shape && !editor.clips_children(*s)) continue;
    // The point is mapped into local space and hit-tested with zero margin and the interior
    // counted as filled.
    const PagePoint local = editor.get_shape_page_transform(s->id).inverted().apply(point);
    if (!editor.get_shape_geometry(*s)->hit_test_point({local.x, local.y}, 0, true)) return false;
  }
  return true;
}

}  // namespace

PasteTarget::PasteTarget(Editor& editor, const Content& content) : editor_(editor) {
  for (const auto& shape : content.shapes) pasted_.insert(shape.id);
  for (const auto& shape : content.shapes) {
    if (!pasted_.contains(shape.parentId)) root_types_.insert(std::string(shape.type()));
  }
}

std::string PasteTarget::parent(const PutContentOptions& options) const {
  const std::string& page = editor_.get_current_page_id();
  if (options.point) {
    const auto shapes = editor_.get_current_page_shapes_sorted();
    // Searches in reverse drawing order, so the topmost shape wins.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      if (is_pasted_or_inside(**it) || !takes_roots(**it)) continue;
      if (shows_point(editor_, **it, *options.point)) return (*it)->id;
    }
    return page;
  }
  if (options.preserve_position) return page;
  std::optional<std::string> common;
  for (const auto& id : editor_.get_selected_shape_ids()) {
    const ShapeRecord* shape = editor_.get_shape(id);
    if (shape == nullptr) continue;
    std::string container = shape->parentId;
    // The search starts with the shape itself. If no shape up the chain accepts every root type,
    // the shape's own parent, possibly the page, stays as its container.
    for (const ShapeRecord* s = shape; s != nullptr; s = editor_.get_shape(s->parentId)) {
      if (takes_roots(*s)) {
        container = s->id;
        break;
      }
    }
    // Two selected shapes inside frame A give A; one in A and one in B give the page.
    if (common && *common != container) return page;
    common = std::move(container);
  }
  // A container that is pasted, or that is not a shape (the page), falls back to the page.
  if (!common || pasted_.contains(*common) || editor_.get_shape(*common) == nullptr) return page;
  return *common;
}

const ShapeRecord* PasteTarget::frame_at(PagePoint point, std::string_view type,
                                         const std::unordered_set<std::string>& put) const {
  const auto shapes = editor_.get_current_page_shapes_sorted();
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    const ShapeRecord& shape = **it;
    if (put.contains(shape.id) || is_inside(shape, put)) continue;
    const ShapeUtil& util = editor_.shape_utils().of(shape.type());
    if (!util.is_frame_like(shape) || !util.can_receive_new_children_of_type(shape, type)) continue;
    if (shows_point(editor_, shape, point)) return &shape;
  }
  return nullptr;
}

bool PasteTarget::takes_roots(const ShapeRecord& shape) const {
  const ShapeUtil& util = editor_.shape_utils().of(shape.type());
  // all_of over an empty set is true, so content without roots is accepted by any shape.
  return std::all_of(root_types_.begin(), root_types_.end(),
                     [&](const std::string& type) { return util.can_receive_new_children_of_type(shape, type); });
}

bool PasteTarget::is_inside(const ShapeRecord& shape, const std::unordered_set<std::string>& ids) const {
  // The walk starts at the parent, so the shape itself never counts as inside.
  for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
    if (ids.contains(a->id)) return true;
  }
  return false;
}

// With preserved ids the pasted shapes may be on the page already; they
// cannot hold themselves.
bool PasteTarget::is_pasted_or_inside(const ShapeRecord& shape) const {
  return pasted_.contains(shape.id) || is_inside(shape, pasted_);
}

}  // namespace penvas
