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

class EraserIdle : public StateNode {
 public:
  explicit EraserIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_cancel() override;

 private:
  [[nodiscard]] EraserTool& tool() { return static_cast<EraserTool&>(*parent()); }
  // A borrowed eraser goes back once the accelerator key is let go.
  void give_back_if_released();
  Editor& editor_;
};

class EraserPointing : public StateNode {
 public:
  explicit EraserPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_long_press(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void finish();
  Editor& editor_;
  bool to_erasing_ = false;
};

class Erasing : public StateNode {
 public:
  explicit Erasing(Editor& editor) : StateNode("erasing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  [[nodiscard]] EraserTool& tool() { return static_cast<EraserTool&>(*parent()); }
  // Adds what the pointer's last step crossed.
  void sweep();
  void finish();
  void roll_back();

  Editor& editor_;
  std::string mark_id_;
  std::string scribble_id_;
  PagePoint previous_;
  // Locked shapes, and the frames and groups the press was inside.
  std::vector<std::string> excluded_;
};

}  // namespace penvas
