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

class ArrowIdle : public StateNode {
 public:
  explicit ArrowIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_tick(const TickEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  void track_target();
  Editor& editor_;
  std::optional<std::string> target_;
  double target_since_ms_ = 0;
  bool precise_ = false;
};

class ArrowPointing : public StateNode {
 public:
  explicit ArrowPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void create_arrow();
  void give_up();
  [[nodiscard]] bool precise_now() const;
  Editor& editor_;
  std::string mark_;
  std::string arrow_id_;
  bool precise_ = false;
  double entered_ms_ = 0;
};

}  // namespace penvas
