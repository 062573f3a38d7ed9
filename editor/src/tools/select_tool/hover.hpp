#pragma once

// Keeps the page state's hovered shape in step with the pointer while a tool
// rests. Hit testing on every pointer sample would cost more than the
// outline is worth on a crowded page, so updates come at most once per
// interval (a trailing update catches the last position).

#include "input/timer_queue.hpp"

#include <limits>

namespace penvas {

class Editor;

class HoverTracker {
 public:
  static constexpr double kIntervalMs = 32;

  explicit HoverTracker(Editor& editor) : editor_(editor) {}

  // The pointer moved: update now or at the end of the current interval.
  void pointer_moved();
  // Update now (on entering a resting state).
  void refresh();
  // Forget a pending update (on leaving the resting state).
  void stop();
  // Once per frame: the hover is cleared while the camera moves and looked
  // up again once it stops.
  void tick();

 private:
  void update();
  Editor& editor_;
  TimerQueue::Id timer_ = 0;
  double last_update_ms_ = -std::numeric_limits<double>::infinity();
  bool camera_was_moving_ = false;
};

// The shape the select tool would highlight under the current pointer
// position, or nothing.
void update_hovered_shape(Editor& editor);

}  // namespace penvas
