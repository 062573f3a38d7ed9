#pragma once

// The eraser: a click takes the topmost shape under the pointer, a drag
// takes everything its trail crosses. Shapes about to go are faded until the
// release deletes them as one undo step; Escape brings them back. Borrowed
// by the freehand tools (accelerator key) and by a pen's eraser button, it
// hands the pointer back to the tool it came from.

#include "tools/scribble_trails.hpp"
#include "input/state_node.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

class EraserTool : public StateNode {
 public:
  explicit EraserTool(Editor& editor);
  // The tool the eraser was borrowed from, shown as current meanwhile.
  [[nodiscard]] const std::optional<std::string>& borrowed_from() const { return borrowed_from_; }
  // Back to the lending tool, or to select.
  void give_back();
  [[nodiscard]] ScribbleTrails& trails() { return trails_; }

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;

 private:
  Editor& editor_;
  ScribbleTrails trails_;
  std::optional<std::string> borrowed_from_;
};

}  // namespace penvas
