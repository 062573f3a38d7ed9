#pragma once

// The text tool: a click makes an auto-sized text and starts editing it; a
// horizontal drag makes a text of that fixed width, edited once the drag ends.

#include <string>

#include "tools/select_tool/hover.hpp"
#include "input/state_node.hpp"

namespace penvas {

class Editor;

class TextTool : public StateNode {
 public:
  explicit TextTool(Editor& editor);
};

class TextIdle : public StateNode {
 public:
  explicit TextIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor), hover_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_tick(const TickEvent& event) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
  // Texts under the pointer light up, since a press edits them.
  HoverTracker hover_;
};

class TextPointing : public StateNode {
 public:
  explicit TextPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  Editor& editor_;
  double pressed_at_ms_ = 0;
};

// Sizing a text being made by a drag: its width follows the pointer.
class TextSizing : public StateNode {
 public:
  explicit TextSizing(Editor& editor) : StateNode("sizing", StateNodeType::leaf), editor_(editor) {}

  struct Details {
    std::string shape_id;
    std::string mark_id;
  };

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_complete() override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  void resize();
  void finish();
  void undo_creation();

  Editor& editor_;
  Details details_;
  double initial_x_ = 0;
};

// After a text is made: editing it goes on in the select tool unless tool
// lock keeps the text tool.
void leave_text_tool_after_creating(Editor& editor, const std::string& shape_id);

}  // namespace penvas
