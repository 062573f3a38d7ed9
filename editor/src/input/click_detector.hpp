#pragma once

// Turns pointer presses of one input type into double, triple and quadruple
// clicks. Presses count toward a sequence while each comes soon enough after
// the previous one and close enough to it; a sequence that stalls settles with
// a `settle` click through the timer.

#include <functional>
#include <optional>

#include "input/events.hpp"
#include "input/input_options.hpp"
#include "input/timer_queue.hpp"

namespace penvas {

enum class ClickState { idle, pending_double, pending_triple, pending_quadruple, pending_overflow, overflow };

class ClickDetector {
 public:
  using SettleSink = std::function<void(ClickEvent)>;

  // `timers` and `options` must outlive the detector. `on_settle` receives
  // the settle clicks, fired from TimerQueue::run_due.
  ClickDetector(TimerQueue& timers, const InputOptions& options, SettleSink on_settle);
  ~ClickDetector();
  ClickDetector(const ClickDetector&) = delete;
  ClickDetector& operator=(const ClickDetector&) = delete;
  ClickDetector(ClickDetector&&) = delete;
  ClickDetector& operator=(ClickDetector&&) = delete;

  // A press; answers the click it completes, if any (phase `down`).
  [[nodiscard]] std::optional<ClickEvent> pointer_down(const PointerEvent& event, double now_ms);
  // A release; answers the click it completes, if any (phase `up`).
  [[nodiscard]] std::optional<ClickEvent> pointer_up(const PointerEvent& event) const;
  // Moving farther than the drag distance from the last press ends the
  // sequence.
  void pointer_moved(ScreenPoint current, double drag_distance_squared);
  // Ends the sequence; the next press starts a new one.
  void cancel();

  [[nodiscard]] ClickState state() const { return state_; }

 private:
  void restart_timer(double now_ms);
  void timed_out();

  TimerQueue& timers_;
  const InputOptions& options_;
  SettleSink on_settle_;
  ClickState state_ = ClickState::idle;
  std::optional<ScreenPoint> last_press_point_;
  PointerEvent last_press_;
  TimerQueue::Id timer_ = 0;
};

}  // namespace penvas
