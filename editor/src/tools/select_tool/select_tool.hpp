#pragma once

// The select tool: picking shapes by click, shift-click and box, moving them
// by drag (in and out of frames on the way), deleting, nudging and clearing
// the selection from the keyboard, and starting text editing on a double
// click, resizing and rotating by the handles around the selection.

#include "camera/page_box.hpp"
#include "editor/selection_box.hpp"
#include "geometry/affine.hpp"
#include "tools/scribble_trails.hpp"
#include "tools/select_tool/handles.hpp"
#include "tools/select_tool/hover.hpp"
#include "tools/select_tool/snapping/bounds_snapping.hpp"
#include "input/state_node.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;
struct ShapeRecord;

class SelectTool : public StateNode {
 public:
  explicit SelectTool(Editor& editor);

 protected:
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;

 private:
  ScribbleTrails trails_;
};

// The shape the select tool treats as under the pointer, or null.
[[nodiscard]] const ShapeRecord* select_tool_shape_at(Editor& editor, PagePoint point);

// The select tool's states that have files of their own.
std::unique_ptr<StateNode> make_select_pointing_arrow_label(Editor& editor);
std::unique_ptr<StateNode> make_select_translating(Editor& editor);
std::unique_ptr<StateNode> make_select_brushing(Editor& editor);
std::unique_ptr<StateNode> make_select_scribble_brushing(Editor& editor, ScribbleTrails& trails);
std::unique_ptr<StateNode> make_select_pointing_handle(Editor& editor, std::string id, std::string drag_state);
std::unique_ptr<StateNode> make_select_resizing(Editor& editor);
std::unique_ptr<StateNode> make_select_rotating(Editor& editor);
std::unique_ptr<StateNode> make_select_pointing_shape_handle(Editor& editor);
std::unique_ptr<StateNode> make_select_dragging_handle(Editor& editor);

// Where a drag borrowed from another tool goes when it ends: back to that
// tool when tool lock keeps it, into the callback, else the select tool's idle.
void end_transform_interaction(Editor& editor, StateNode& select, const InteractionEnd& end);

}  // namespace penvas
