#pragma once

// Thresholds and durations of the input handling. Distances are in screen
// pixels (squared where named so), so they look the same at every zoom.

namespace penvas {

struct InputOptions {
  double drag_distance_squared = 16;         // a mouse or pen press becomes a drag past 4 px
  double coarse_drag_distance_squared = 36;  // a finger press past 6 px
  double long_press_duration_ms = 500;
  double double_click_duration_ms = 450;  // to the second press of a sequence
  double multi_click_duration_ms = 200;   // to each later press
  double max_click_distance = 40;         // a press farther from the previous one starts over
  double modifier_release_delay_ms = 150;
  double max_slide_speed = 2;  // screen px per ms, for the slide after a pan
  double viewport_step_duration_ms = 320;
  // Dragging with the right button pans; a right press that does not move
  // stays a right click.
  bool right_click_panning = true;
};

}  // namespace penvas
