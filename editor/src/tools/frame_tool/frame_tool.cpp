/*
 * Builds the frame tool on the shared box tool and passes it a callback that runs after a frame is
 * created. The callback moves enclosed unlocked siblings into the new frame, then reselects the
 * frame tool when tool lock is on.
 */
#include "tools/frame_tool/frame_tool.hpp"

#include "editor/editor.hpp"
#include "input/dispatcher.hpp"

namespace penvas {

namespace {

// The edges are inclusive, so a shape exactly the frame's size counts as enclosed; for example,
// frame (0,0,100,100) encloses (10,10,80,80) and also (0,0,100,100).
bool encloses(const Box& outer, const Box& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

void frame_created(Editor& editor, const std::string& frame_id) {
  adopt_enclosed_shapes(editor, frame_id);
  if (editor.get_instance_state().isToolLocked) editor.set_current_tool("frame");
}

}  // namespace

FrameTool::FrameTool(Editor& editor) : BoxTool(editor, "frame", "frame", frame_created) {}

void adopt_enclosed_shapes(Editor& editor, const std::string& frame_id) {
  const ShapeRecord* frame = editor.get_shape(frame_id);
  if (frame == nullptr) return;
  const auto frame_bounds = editor.get_shape_page_bounds(frame_id);
  if (!frame_bounds) return;
  std::vector<std::string> enclosed;
  // Only shapes under the frame's own parent are checked. The frame itself is skipped, as are
  // locked shapes and shapes with no page bounds.
  for (const std::string& id : editor.get_sorted_child_ids_for_parent(frame->parentId)) {
    if (id == frame_id) continue;
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr || shape->isLocked) continue;
    const auto bounds = editor.get_shape_page_bounds(id);
    if (bounds && encloses(*frame_bounds, *bounds)) enclosed.push_back(id);
  }
  // All qualifying shapes move in one reparent call, and only when at least one qualified.
  if (!enclosed.empty()) editor.reparent_shapes(enclosed, frame_id);
}

}  // namespace penvas
