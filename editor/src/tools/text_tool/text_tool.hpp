#pragma once

// The text tool: a click makes an auto-sized text and starts editing it; a
// horizontal drag makes a text of that fixed width, edited once the drag ends.

#include <string>

#include "input/state_node.hpp"

namespace penvas {

class Editor;

class TextTool : public StateNode {
 public:
  explicit TextTool(Editor& editor);
};

// After a text is made: editing it goes on in the select tool unless tool
// lock keeps the text tool.
void leave_text_tool_after_creating(Editor& editor, const std::string& shape_id);

}  // namespace penvas
