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

class HandIdle : public StateNode {
 public:
  explicit HandIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class HandDragging : public StateNode {
 public:
  explicit HandDragging(Editor& editor) : StateNode("dragging", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  Editor& editor_;
};

}  // namespace penvas
