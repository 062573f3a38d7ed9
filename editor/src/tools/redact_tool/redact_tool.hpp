#pragma once

// The redaction tool: a drag makes a redaction box from the press point and
// hands the drag to the select tool's resize (Shift keeps it square, Alt
// grows it from the press point); a click makes one of a default size
// centred on it.

#include "input/state_node.hpp"

namespace penvas {

class Editor;

class RedactTool : public StateNode {
 public:
  explicit RedactTool(Editor& editor);
};

class RedactIdle : public StateNode {
 public:
  explicit RedactIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class RedactPointing : public StateNode {
 public:
  explicit RedactPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void create_at_click();
  Editor& editor_;
};

}  // namespace penvas
