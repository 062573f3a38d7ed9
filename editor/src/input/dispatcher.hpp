#pragma once

// The editor's input dispatcher: owns the root of the tool tree, keeps the
// input bookkeeping, and delivers events to the active states.
//
// Pointer moves, wheel and pinch events wait in a queue for the next frame
// tick and are then processed in order; any other event is processed at once,
// after whatever is queued. Each tick then updates the pointer velocity and
// sends `tick` to the tree. Timers (long press, click sequences, delayed
// modifier releases) fire from tick() and dispatch(), or from
// run_due_timers() for a host that wakes the core up at next_timer_due_ms().
//
// Handlers may dispatch further events and switch tools while an event is
// being delivered; immediate events dispatched from a handler are processed
// before dispatch() returns.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/click_detector.hpp"
#include "input/dispatch_port.hpp"
#include "input/events.hpp"
#include "input/handled_events.hpp"
#include "input/input_options.hpp"
#include "input/input_state.hpp"
#include "input/state_node.hpp"
#include "input/timer_queue.hpp"
#include "input/transition_info.hpp"

namespace penvas {

class Dispatcher {
 public:
  // `port` must outlive the dispatcher. The root is a plain node unless the
  // owner brings one with handlers of its own.
  explicit Dispatcher(DispatchPort& port, InputOptions options = {});
  Dispatcher(DispatchPort& port, std::unique_ptr<StateNode> root, InputOptions options = {});
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;
  Dispatcher(Dispatcher&&) = delete;
  Dispatcher& operator=(Dispatcher&&) = delete;

  // The tools are added as the root's children before start().
  [[nodiscard]] StateNode& root() { return *root_; }
  [[nodiscard]] const StateNode& root() const { return *root_; }
  // Changes whenever the active path may have changed (tool switches and
  // state transitions), for owners that mirror the path into observable state.
  [[nodiscard]] std::uint64_t path_revision() const { return root_->tree_revision(); }
  // Enters the root and with it `initial_tool_id`. Call once.
  void start(std::string initial_tool_id, const TransitionInfo& info = {});

  // Ignored once the editor has crashed.
  void dispatch(Event event);
  // Processes the event now, even a move, after whatever is queued: for a
  // camera change that must update the pointer's page position at once.
  void dispatch_immediately(Event event);
  void tick(double elapsed_ms);
  void cancel();
  void complete();
  void interrupt();
  void run_due_timers();
  [[nodiscard]] std::optional<double> next_timer_due_ms() const { return timers_.next_due(); }
  [[nodiscard]] std::size_t queued_event_count() const { return queue_.size(); }

  // Tools. Paths are dotted and start below the root ("select.idle").
  void set_current_tool(std::string_view path, const TransitionInfo& info = {});
  [[nodiscard]] StateNode* current_tool() const { return root_->current(); }
  // The current tool's id mask when set, else its id; empty before start().
  [[nodiscard]] std::string current_tool_id() const;
  // The active path without the root ("draw.idle").
  [[nodiscard]] std::string path() const;
  // True when the active path begins with `path` ("select" is in
  // "select.idle").
  [[nodiscard]] bool is_in(std::string_view path) const;
  [[nodiscard]] bool is_in_any(std::initializer_list<std::string_view> paths) const;
  [[nodiscard]] StateNode* state_descendant(std::string_view path) const { return root_->descendant(path); }
  // A creating tool stays after making a shape only when it is lockable and
  // tool lock is on.
  [[nodiscard]] bool is_tool_lock_in_effect() const;
  // Returns to the tool an interaction was borrowed from, or runs its
  // callback; nothing for an interaction of the tool itself.
  void end_interaction(const InteractionEnd& end);

  [[nodiscard]] const InputState& inputs() const { return inputs_; }
  [[nodiscard]] const InputOptions& options() const { return options_; }
  // The drag distance (squared, screen px) for the current pointer kind.
  [[nodiscard]] double drag_distance_squared() const;
  // For tools' own delays (hover throttling and the like).
  [[nodiscard]] TimerQueue& timers() { return timers_; }
  [[nodiscard]] ClickState click_state() const { return clicks_.state(); }
  void cancel_double_click() { clicks_.cancel(); }

  void mark_event_as_handled(std::uint64_t native_event_id) { handled_.mark(native_event_id); }
  [[nodiscard]] bool was_event_already_handled(std::uint64_t native_event_id) const {
    return handled_.contains(native_event_id);
  }

 private:
  struct Queued {
    Event event;
    bool synthetic;  // made by the dispatcher: bypasses the bookkeeping
  };
  enum class Modifier { shift, alt, ctrl, meta };

  void enqueue(Event event, bool synthetic);
  void flush(double elapsed_ms);
  void process(Event& event);
  void track_modifiers(Modifiers& modifiers);
  void track_modifier(Modifier which, bool held_now);
  void release_modifier(Modifier which);
  void process_misc(const MiscEvent& event);
  void process_pinch(const PinchEvent& event);
  void process_wheel(const WheelEvent& event);
  void process_key(KeyEvent& event);
  void process_pointer(PointerEvent& event);
  void process_pointer_sample(PointerEvent& event);
  // Answers false when the press or release is the pan's, not the tools'.
  [[nodiscard]] bool pointer_down_bookkeeping(const PointerEvent& event);
  [[nodiscard]] bool pointer_move_bookkeeping();
  [[nodiscard]] bool pointer_up_bookkeeping(PointerEvent& event);
  void deliver_pointer(PointerEvent& event);
  void update_inputs(ScreenPoint point, bool is_pen, bool resets_origin);
  void start_panning();
  void end_panning_after_release();
  void stop_panning();
  void schedule_long_press(const PointerEvent& down);
  void update_velocity(double elapsed_ms);

  DispatchPort& port_;
  InputOptions options_;
  std::unique_ptr<StateNode> root_;
  InputState inputs_;
  TimerQueue timers_;
  ClickDetector clicks_;
  HandledEvents handled_;
  std::vector<Queued> queue_;

  TimerQueue::Id long_press_timer_ = 0;
  std::array<TimerQueue::Id, 4> modifier_timers_{};
  std::string cursor_before_pan_ = "default";
  bool press_taken_by_pan_ = false;
  std::string tool_before_eraser_end_;
  ScreenPoint velocity_sample_;
};

}  // namespace penvas
