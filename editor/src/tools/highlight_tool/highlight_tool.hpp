#pragma once

// The highlighter: records strokes exactly as the freehand tool does, into
// `highlight` shapes that never close (a marker stroke has no inside).

#include "tools/draw_tool/draw_tool.hpp"

namespace penvas {

class HighlightTool : public DrawTool {
 public:
  explicit HighlightTool(Editor& editor)
      : DrawTool(editor, StrokeToolKind{"highlight", "highlight", false}) {}
};

}  // namespace penvas
