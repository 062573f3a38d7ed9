/*
 * Keeps the set of shapes about to be erased in the current page state's erasing list, which is
 * what makes them appear faded. It also decides which shapes may be erased. Shapes are added by
 * their outermost selectable shape, deduplicated, and each write bypasses undo history. erase
 * deletes the listed shapes that may still be deleted, as one call.
 */
#include "tools/eraser_tool/erasing_set.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas::erasing {

const std::vector<std::string>& ids(const Editor& editor) { return editor.get_current_page_state().erasingShapeIds; }

void set(Editor& editor, std::vector<std::string> next_ids) {
  // Skipping an unchanged list avoids a needless store write.
  if (ids(editor) == next_ids) return;
  // HistoryMode::ignore keeps fading out of the undo stack; only the deletion is recorded.
  editor.run(
      [&] {
        InstancePageStateRecord next = editor.get_current_page_state();
        next.erasingShapeIds = std::move(next_ids);
        editor.store().put({next});
      },
      {HistoryMode::ignore, std::nullopt});
}

namespace {

// Deleting a shape deletes what is inside it: a frame holding the locked
// screenshot must not take the screenshot with it.
bool holds_locked(const Editor& editor, const ShapeRecord& shape) {
  for (const auto& id : editor.get_descendant_ids(shape.id)) {
    const ShapeRecord* inside = editor.get_shape(id);
    if (inside != nullptr && inside->isLocked) return true;
  }
  return false;
}

bool may_delete(const Editor& editor, const ShapeRecord& shape) {
  // A shape is protected if it is locked, sits under a locked ancestor, or contains a locked
  // descendant.
  return !shape.isLocked && !editor.has_locked_ancestor(shape) && !holds_locked(editor, shape);
}

}  // namespace

bool can_erase(Editor& editor, const ShapeRecord& shape) {
  // Group-like shapes are never hit directly; a group can still be taken as the outermost shape of
  // a hit child through may_take.
  return may_delete(editor, shape) && !editor.shape_utils().of(shape.type()).is_group_like(shape);
}

bool may_take(const Editor& editor, const ShapeRecord& outermost) { return may_delete(editor, outermost); }

void add(Editor& editor, const ShapeRecord& shape) {
  const ShapeRecord* outermost = editor.get_outermost_selectable_shape(shape);
  // A shape whose outermost shape may not be deleted is silently skipped.
  if (outermost == nullptr || !may_delete(editor, *outermost)) return;
  const auto& current = ids(editor);
  if (std::find(current.begin(), current.end(), outermost->id) != current.end()) return;
  std::vector<std::string> next = current;
  next.push_back(outermost->id);
  set(editor, std::move(next));
}

void clear(Editor& editor) { set(editor, {}); }

void erase(Editor& editor) {
  std::vector<std::string> doomed;
  // Each id is checked again, since shapes may have gone or become locked while marked.
  for (const auto& id : ids(editor)) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape != nullptr && may_delete(editor, *shape)) doomed.push_back(id);
  }
  // The list is cleared before deleting so that it never names deleted shapes.
  clear(editor);
  if (!doomed.empty()) editor.delete_shapes(doomed);
}

}  // namespace penvas::erasing
