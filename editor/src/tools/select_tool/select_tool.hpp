#pragma once

// The select tool, so far only its resting state: it ends text editing when
// the user presses elsewhere and makes a text on a double click on empty
// canvas. Selecting, moving and resizing shapes come with later states.

#include "tools/state_node.hpp"

namespace penvas {

class Editor;

class SelectTool : public StateNode {
 public:
  explicit SelectTool(Editor& editor);
};

class SelectIdle : public StateNode {
 public:
  explicit SelectIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_double_click(const ClickEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

}  // namespace penvas
