#pragma once

// Where a style picked in the style panel goes, and how long the editor
// reports that the user is changing styles (the panel keeps itself open and
// the canvas hides the selection's chrome meanwhile).

#include <limits>

namespace penvas {

struct StyleChoiceTargets {
  bool selection = false;    // set on the selected shapes
  bool next_shapes = false;  // set for the shapes drawn next
};

// With the select tool active the pick applies to the selection; it also
// becomes the style for next shapes unless shapes are selected and the
// accelerator key (Ctrl) is held, which restyles the selection alone.
[[nodiscard]] StyleChoiceTargets style_choice_targets(bool select_tool_active, bool has_selection,
                                                      bool accelerator_held) noexcept;

// The instance's isChangingStyle: true from each pick until 1000 ms after the
// last one.
class ChangingStyleFlag {
 public:
  static constexpr double hold_ms = 1000;

  void mark(double now_ms) noexcept { until_ms_ = now_ms + hold_ms; }
  [[nodiscard]] bool is_changing(double now_ms) const noexcept { return now_ms < until_ms_; }
  // When the flag falls back to false, for scheduling the one update.
  [[nodiscard]] double until_ms() const noexcept { return until_ms_; }

 private:
  double until_ms_ = -std::numeric_limits<double>::infinity();
};

}  // namespace penvas
