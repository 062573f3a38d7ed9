#pragma once

// The frame tool: a box tool for frames. A frame dragged out takes in the
// unlocked shapes beside it that it wholly encloses; a click makes the
// default frame centred on the click and takes in nothing.

#include "tools/box_tool/box_tool.hpp"

#include <string>

namespace penvas {

class FrameTool : public BoxTool {
 public:
  explicit FrameTool(Editor& editor);
};

// Moves into the frame every unlocked sibling whose page bounds lie inside
// the frame's (each keeps its place on the page).
void adopt_enclosed_shapes(Editor& editor, const std::string& frame_id);

}  // namespace penvas
