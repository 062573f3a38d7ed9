#pragma once

// The step marker tool: each press places the next marker centred on it, in
// the next shapes' colour and size, and the tool stays for the next one.
// Shift pressed on a marker draws an arrow from it instead, bound to it.

#include "input/state_node.hpp"

namespace penvas {

class Editor;

class CounterTool : public StateNode {
 public:
  explicit CounterTool(Editor& editor);
};

class CounterIdle : public StateNode {
 public:
  explicit CounterIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

}  // namespace penvas
