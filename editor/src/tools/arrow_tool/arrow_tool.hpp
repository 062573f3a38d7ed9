#pragma once

// The arrow tool: press on (or off) a shape and drag to another. The press
// decides the start's binding (precise after resting 600 ms on a target, or
// 320 ms of holding the press), the drag hands over to the select tool's
// handle drag for the end. A click never leaves an arrow.

#include "input/state_node.hpp"

#include <optional>
#include <string>

namespace penvas {

class Editor;

class ArrowTool : public StateNode {
 public:
  explicit ArrowTool(Editor& editor);

 protected:
  void on_exit(const TransitionInfo& info, std::string_view to) override;

 private:
  Editor& editor_;
};

}  // namespace penvas
