#pragma once

// The hand tool: dragging moves the view, and it glides on after release;
// a double click zooms in at the pointer, a triple click out, a quadruple
// click fits the page's content (from 100 %) or resets the zoom.

#include "input/state_node.hpp"

namespace penvas {

class Editor;

class HandTool : public StateNode {
 public:
  explicit HandTool(Editor& editor);

 protected:
  void on_double_click(const ClickEvent& event) override;
  void on_triple_click(const ClickEvent& event) override;
  void on_quadruple_click(const ClickEvent& event) override;

 private:
  Editor& editor_;
};

}  // namespace penvas
