#pragma once

// Dragging one of a shape's own handles (an arrow's ends and middle, a
// line's points): the handle follows the pointer, snappable handles snap to
// what is near or to the grid, its util reshapes the shape, Escape puts it
// back. Tools that create a shape by dragging its handle (the arrow tool)
// borrow this state and get the pointer back when it ends.

#include "shapes/shape_util.hpp"
#include "input/state_node.hpp"

#include <optional>
#include <string>

namespace penvas {

class Editor;

// What a handle drag starts from (TransitionInfo::details).
struct ShapeHandleGrab {
  std::string shape_id;
  std::string handle_id;
  // The shape was made by this drag: its creation mark is `mark`.
  bool creating = false;
  std::string mark;
  bool is_precise = false;
};

// The handle of the only selected shape under the page point, if any.
[[nodiscard]] std::optional<ShapeHandleGrab> shape_handle_at(Editor& editor, PagePoint point);

}  // namespace penvas
