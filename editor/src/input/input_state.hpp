#pragma once

// The editor's `inputs`: where the pointer is, was and went down, how fast it
// moves, what is held. The dispatcher writes it before an event reaches the
// tools, so a handler always reads the state that includes its own event.

#include <set>
#include <string>

#include "input/events.hpp"
#include "input/points.hpp"

namespace penvas {

struct InputState {
  ScreenPoint origin_screen_point;
  ScreenPoint previous_screen_point;
  ScreenPoint current_screen_point;
  PagePoint origin_page_point;
  PagePoint previous_page_point;
  PagePoint current_page_point;
  // Screen pixels per millisecond, smoothed per frame.
  ScreenVector pointer_velocity;

  std::set<std::string> keys;  // held key codes, right-side modifiers folded to the left ones
  std::set<int> buttons;       // held pointer buttons

  bool is_pen = false;  // the latest pointer event came from a pen
  // Modifiers as tools should see them: presses at once, releases late.
  bool shift_key = false;
  bool alt_key = false;
  bool ctrl_key = false;
  bool meta_key = false;
  bool is_pointing = false;
  bool is_dragging = false;
  bool is_panning = false;
  bool is_spacebar_panning = false;
  bool is_pinching = false;
  bool is_right_pointing = false;  // a right press that may still become a pan

  [[nodiscard]] bool accel_key() const { return ctrl_key || meta_key; }
  [[nodiscard]] Modifiers modifiers() const { return {shift_key, alt_key, ctrl_key, meta_key}; }
};

// One frame of exponential smoothing: moves the velocity toward the frame's
// movement / elapsed time, by half every 16 ms; components under 0.01 become 0.
[[nodiscard]] ScreenVector smoothed_velocity(ScreenVector velocity, ScreenVector movement, double elapsed_ms);

}  // namespace penvas
