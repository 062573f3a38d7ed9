#pragma once

// The line tool: a press makes a new two-point line and a drag pulls its
// last point (through the select tool's handle drag); Shift+press adds a
// point to the line made last, or moves its last point when the press is
// right on it.

#include "input/state_node.hpp"

#include <string>

namespace penvas {

class Editor;

class LineTool : public StateNode {
 public:
  explicit LineTool(Editor& editor);
  // The line the tool last made or extended ("" when none).
  std::string last_line_id;
};

class LineIdle : public StateNode {
 public:
  explicit LineIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class LinePointing : public StateNode {
 public:
  explicit LinePointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_complete() override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  [[nodiscard]] LineTool& tool();
  void extend(const std::string& line_id);
  void create();
  void done(bool roll_back);
  Editor& editor_;
  std::string mark_;
};

}  // namespace penvas
