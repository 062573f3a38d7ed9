#pragma once

// The select tool's drags tell each dragged shape's util how the drag goes
// (start, each update, end, cancel), and put whatever changes it answers.

#include "editor/editor.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

// The records of the shapes as a drag begins.
[[nodiscard]] inline std::vector<ShapeRecord> records_of(const Editor& editor, const std::vector<std::string>& ids) {
  std::vector<ShapeRecord> out;
  for (const auto& id : ids) {
    if (const ShapeRecord* shape = editor.get_shape(id)) out.push_back(*shape);
  }
  return out;
}

// Calls hook(util, initial, current) for each shape still there and puts the
// changed records it returns.
template <class Hook>
void apply_util_hook(Editor& editor, const std::vector<ShapeRecord>& initial, Hook&& hook) {
  std::vector<ShapePartial> changes;
  for (const ShapeRecord& before : initial) {
    const ShapeRecord* current = editor.get_shape(before.id);
    if (current == nullptr) continue;
    if (auto changed = hook(editor.shape_utils().of(before.type()), before, *current)) {
      changes.push_back(ShapePartial::from_record(*changed));
    }
  }
  if (!changes.empty()) editor.update_shapes(changes);
}

// Puts a change one util answered (a click, a double click), after an undo
// mark; whether there was a change.
inline bool apply_util_change(Editor& editor, const std::optional<ShapeRecord>& changed, std::string_view mark) {
  if (!changed) return false;
  editor.mark_history_stopping_point(mark);
  editor.update_shapes({ShapePartial::from_record(*changed)});
  return true;
}

// Calls hook(util, initial, current) for each shape still there, for hooks
// that only hear about the drag.
template <class Hook>
void tell_utils(Editor& editor, const std::vector<ShapeRecord>& initial, Hook&& hook) {
  for (const ShapeRecord& before : initial) {
    if (const ShapeRecord* current = editor.get_shape(before.id)) hook(editor.shape_utils().of(before.type()), before, *current);
  }
}

}  // namespace penvas
