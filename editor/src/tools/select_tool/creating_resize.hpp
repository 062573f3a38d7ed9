#pragma once

// What a tool that makes a shape by dragging hands `select.resizing` as the
// move's details: the handle to size from and the mark set before the shape
// was made, so the sizing belongs to the making (one undo step) and Escape
// takes the shape back.

#include "tools/select_tool/handles.hpp"

#include <string>

namespace penvas {

struct CreatingResize {
  SelectionHandle handle = SelectionHandle::bottom_right;
  std::string creating_mark;
};

}  // namespace penvas
