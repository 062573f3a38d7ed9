#pragma once

// The laser pointer: a thin trail that follows the pointer to show something
// without marking the drawing. Strokes drawn in quick succession stay up
// together and fade as one once the user pauses; nothing is recorded.

#include "tools/scribble_trails.hpp"
#include "input/state_node.hpp"

#include <string>

namespace penvas {

class Editor;

class LaserTool : public StateNode {
 public:
  static constexpr double kIdleTimeoutMs = 1200;
  static constexpr double kFadeMs = 500;

  explicit LaserTool(Editor& editor);
  [[nodiscard]] ScribbleTrails& trails() { return trails_; }
  // The open session, started when there is none.
  const std::string& session();
  [[nodiscard]] bool has_session() const;
  void clear_session();

 protected:
  void on_exit(const TransitionInfo& info, std::string_view to) override;
  void on_tick(const TickEvent& event) override;

 private:
  ScribbleTrails trails_;
  std::string session_;
};

class LaserIdle : public StateNode {
 public:
  explicit LaserIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class Lasering : public StateNode {
 public:
  explicit Lasering(Editor& editor) : StateNode("lasering", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_tick(const TickEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  [[nodiscard]] LaserTool& tool() { return static_cast<LaserTool&>(*parent()); }
  void start_trail();
  Editor& editor_;
  std::string scribble_id_;
};

}  // namespace penvas
