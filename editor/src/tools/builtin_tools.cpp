/*
 * Builds the built-in tool set as children of the given root state node, each built with the same
 * editor.
 */
#include "tools/builtin_tools.hpp"

#include "tools/arrow_tool/arrow_tool.hpp"
#include "tools/counter_tool/counter_tool.hpp"
#include "tools/draw_tool/draw_tool.hpp"
#include "tools/eraser_tool/eraser_tool.hpp"
#include "tools/frame_tool/frame_tool.hpp"
#include "tools/geo_tool/geo_tool.hpp"
#include "tools/hand_tool/hand_tool.hpp"
#include "tools/highlight_tool/highlight_tool.hpp"
#include "tools/laser_tool/laser_tool.hpp"
#include "tools/line_tool/line_tool.hpp"
#include "tools/redact_tool/redact_tool.hpp"
#include "tools/select_tool/select_tool.hpp"
#include "tools/text_tool/text_tool.hpp"

namespace penvas {

// Adds thirteen tools, each found later by its id. The counter tool jumps to "arrow.pointing", and
// the draw tool lends a press to the eraser only if an "eraser" child exists here.
void add_builtin_tools(StateNode& root, Editor& editor) {
  root.emplace_child<SelectTool>(editor);
  root.emplace_child<HandTool>(editor);
  root.emplace_child<DrawTool>(editor);
  root.emplace_child<TextTool>(editor);
  root.emplace_child<HighlightTool>(editor);
  root.emplace_child<EraserTool>(editor);
  root.emplace_child<LaserTool>(editor);
  root.emplace_child<GeoTool>(editor);
  root.emplace_child<ArrowTool>(editor);
  root.emplace_child<RedactTool>(editor);
  root.emplace_child<CounterTool>(editor);
  root.emplace_child<LineTool>(editor);
  root.emplace_child<FrameTool>(editor);
}

}  // namespace penvas
