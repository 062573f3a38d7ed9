#pragma once

// The shapes an eraser gesture will delete: kept in the page's session
// state (never in the document or its history) so the canvas can fade them
// while the gesture lasts.

#include "geometry/spaces.hpp"

#include <string>
#include <vector>

namespace penvas {

class Editor;
struct ShapeRecord;

namespace erasing {

[[nodiscard]] const std::vector<std::string>& ids(const Editor& editor);
void set(Editor& editor, std::vector<std::string> ids);
// Adds the shape that stands for `shape` when erased (the outermost group
// around it); nothing for a locked one.
void add(Editor& editor, const ShapeRecord& shape);
void clear(Editor& editor);
// Deletes the set's shapes (leaving out any that became locked) and empties it.
void erase(Editor& editor);

// Whether the eraser may take the shape at all: not locked, not inside or
// around a locked shape, not a group (groups go through their children).
[[nodiscard]] bool can_erase(Editor& editor, const ShapeRecord& shape);
// Whether the shape that stands for an erased one (its outermost group) may go.
[[nodiscard]] bool may_take(const Editor& editor, const ShapeRecord& outermost);

}  // namespace erasing
}  // namespace penvas
