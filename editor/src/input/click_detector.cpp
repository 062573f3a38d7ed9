/*
 * Counts nearby presses into double, triple and quadruple clicks with a six-state machine. Each
 * press advances the state and may return a `down` click, and the release after it returns the
 * matching `up` click. If the timer lapses before the next press, the settle click goes out
 * through the sink. The detector shares the caller's TimerQueue. pointer_up reads the state its
 * press left behind, so each press must be fed before its release.
 */
#include "input/click_detector.hpp"

namespace penvas {

namespace {

ClickEvent click(ClickEventName name, ClickPhase phase, const PointerEvent& pointer) {
  ClickEvent out{name, phase, pointer};
  // The click copies the pointer event but drops its coalesced samples, so it carries only the
  // press or release point.
  out.pointer.coalesced.clear();
  return out;
}

}  // namespace

ClickDetector::ClickDetector(TimerQueue& timers, const InputOptions& options, SettleSink on_settle)
    : timers_(timers), options_(options), on_settle_(std::move(on_settle)) {}

// The scheduled callback captures `this`, so a pending timer is cancelled before the detector goes
// away.
ClickDetector::~ClickDetector() { timers_.cancel(timer_); }

std::optional<ClickEvent> ClickDetector::pointer_down(const PointerEvent& event, double now_ms) {
  const double max = options_.max_click_distance;
  // A press farther than max_click_distance from the previous press starts a new sequence. Squared
  // distances are compared, so a limit of 4 is checked against 16.
  if (last_press_point_ && distance_squared(*last_press_point_, event.point) > max * max) {
    state_ = ClickState::idle;
  }
  last_press_point_ = event.point;
  last_press_ = event;

  std::optional<ClickEvent> out;
  // With three quick nearby presses, the first moves idle to pending_double and returns nothing,
  // the second returns double_click and the third triple_click. From the fifth press on, the state
  // rests at overflow and returns nothing until the timer or a distant press resets it.
  switch (state_) {
    case ClickState::idle: state_ = ClickState::pending_double; break;
    case ClickState::pending_double:
      state_ = ClickState::pending_triple;
      out = click(ClickEventName::double_click, ClickPhase::down, event);
      break;
    case ClickState::pending_triple:
      state_ = ClickState::pending_quadruple;
      out = click(ClickEventName::triple_click, ClickPhase::down, event);
      break;
    case ClickState::pending_quadruple:
      state_ = ClickState::pending_overflow;
      out = click(ClickEventName::quadruple_click, ClickPhase::down, event);
      break;
    case ClickState::pending_overflow: state_ = ClickState::overflow; break;
    case ClickState::overflow: break;
  }
  restart_timer(now_ms);
  return out;
}

std::optional<ClickEvent> ClickDetector::pointer_up(const PointerEvent& event) const {
  // The state already reflects the press this release ends. So pending_triple means the last press
  // was the second one, and this release finishes a double click.
  switch (state_) {
    case ClickState::pending_triple: return click(ClickEventName::double_click, ClickPhase::up, event);
    case ClickState::pending_quadruple: return click(ClickEventName::triple_click, ClickPhase::up, event);
    case ClickState::pending_overflow: return click(ClickEventName::quadruple_click, ClickPhase::up, event);
    case ClickState::idle:
    case ClickState::pending_double:
    case ClickState::overflow: break;
  }
  return std::nullopt;
}

void ClickDetector::pointer_moved(ScreenPoint current, double drag_distance_squared) {
  if (state_ != ClickState::idle && last_press_point_ &&
      distance_squared(*last_press_point_, current) > drag_distance_squared) {
    cancel();
  }
}

void ClickDetector::cancel() {
  timers_.cancel(timer_);
  state_ = ClickState::idle;
}

void ClickDetector::restart_timer(double now_ms) {
  timers_.cancel(timer_);
  // The second press may come a comfortable while after the first; once a
  // multi-click is under way, later presses must follow quickly.
  const bool waiting_for_second = state_ == ClickState::idle || state_ == ClickState::pending_double;
  // Right after the first press the state is pending_double, so that wait uses
  // double_click_duration_ms. From the second press on, multi_click_duration_ms applies.
  const double delay = waiting_for_second ? options_.double_click_duration_ms : options_.multi_click_duration_ms;
  timer_ = timers_.schedule(now_ms + delay, [this] { timed_out(); });
}

void ClickDetector::timed_out() {
  timer_ = 0;
  const ClickState settled = state_;
  // The state resets before the sink runs, so a press dispatched from inside the sink starts a
  // fresh sequence. The settle click carries the last press event, not a release.
  state_ = ClickState::idle;
  switch (settled) {
    case ClickState::pending_triple:
      on_settle_(click(ClickEventName::double_click, ClickPhase::settle, last_press_));
      break;
    case ClickState::pending_quadruple:
      on_settle_(click(ClickEventName::triple_click, ClickPhase::settle, last_press_));
      break;
    case ClickState::pending_overflow:
      on_settle_(click(ClickEventName::quadruple_click, ClickPhase::settle, last_press_));
      break;
    case ClickState::idle:
    case ClickState::pending_double:
    case ClickState::overflow: break;
  }
}

}  // namespace penvas
