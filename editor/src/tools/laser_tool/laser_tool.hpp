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

}  // namespace penvas
