/*
 * Routes host input to the tool state tree. Pointer moves, wheel and pinch events wait in a queue
 * until the next tick or the next other event, which flushes everything in arrival order. Each
 * processed event debounces modifiers and updates the shared `inputs_` record of points, buttons
 * and panning and drag flags. It also handles panning, pen mode, eraser-button tool swaps and long
 * presses, then hands what remains to the root StateNode along with any click from the
 * ClickDetector. Timer callbacks (click settles, modifier releases, long presses) enqueue
 * synthetic events that skip this processing and go straight to the states. dispatch,
 * dispatch_immediately and tick do nothing once the port reports a crash.
 */
#include "input/dispatcher.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace penvas {

namespace {

constexpr std::string_view kEraserToolId = "eraser";

// These are the kinds that wait for a flush. Any other kind flushes the queue at once, so waiting
// moves are delivered ahead of it.
bool is_queued_kind(const Event& event) {
  if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
    return pointer->name == PointerEventName::pointer_move;
  }
  return std::holds_alternative<WheelEvent>(event) || std::holds_alternative<PinchEvent>(event);
}

// Both sides' modifier keys count as the left one.
void fold_right_side_code(std::string& code) {
  if (code == "ShiftRight") code = "ShiftLeft";
  else if (code == "AltRight") code = "AltLeft";
  else if (code == "ControlRight") code = "ControlLeft";
  else if (code == "MetaRight") code = "MetaLeft";
}

struct ModifierKey {
  std::string_view key;
  std::string_view code;
};

// release_modifier indexes this table by the Modifier value, and process_key by its position, so
// the order shift, alt, ctrl, meta must match both.
constexpr std::array<ModifierKey, 4> kModifierKeys{{
    {"Shift", "ShiftLeft"},
    {"Alt", "AltLeft"},
    {"Control", "ControlLeft"},
    {"Meta", "MetaLeft"},
}};

std::optional<std::size_t> modifier_index_of_code(std::string_view code) {
  for (std::size_t i = 0; i < kModifierKeys.size(); ++i) {
    if (kModifierKeys[i].code == code) return i;
  }
  return std::nullopt;
}

// One unit per direction, with screen y growing downwards. process_key casts the parts to whole
// viewport columns and rows.
std::optional<ScreenVector> arrow_step(std::string_view code) {
  if (code == "ArrowUp") return ScreenVector{0, -1};
  if (code == "ArrowDown") return ScreenVector{0, 1};
  if (code == "ArrowLeft") return ScreenVector{-1, 0};
  if (code == "ArrowRight") return ScreenVector{1, 0};
  return std::nullopt;
}

}  // namespace

Dispatcher::Dispatcher(DispatchPort& port, InputOptions options)
    : Dispatcher(port, std::make_unique<StateNode>("root", StateNodeType::root), options) {}

Dispatcher::Dispatcher(DispatchPort& port, std::unique_ptr<StateNode> root, InputOptions options)
    : port_(port),
      options_(options),
      root_(std::move(root)),
      clicks_(timers_, options_, [this](ClickEvent click) { enqueue(std::move(click), true); }) {}

Dispatcher::~Dispatcher() = default;

void Dispatcher::start(std::string initial_tool_id, const TransitionInfo& info) {
  root_->set_initial(std::move(initial_tool_id));
  root_->enter(info, "initial");
}

// ---- queue ------------------------------------------------------------------

void Dispatcher::dispatch(Event event) {
  if (port_.is_crashed()) return;
  // Timers that are already due run first. A settle click, modifier release or long press that
  // came due earlier is then delivered ahead of this event.
  run_due_timers();
  enqueue(std::move(event), false);
}

void Dispatcher::dispatch_immediately(Event event) {
  if (port_.is_crashed()) return;
  run_due_timers();
  // Unlike dispatch, this flushes even a move at once, after anything already waiting.
  queue_.push_back({std::move(event), false});
  flush(0);
}

void Dispatcher::enqueue(Event event, bool synthetic) {
  const bool waits = is_queued_kind(event);
  queue_.push_back({std::move(event), synthetic});
  // A waiting kind stays queued. Any other kind flushes now, delivering the waiting events before
  // it.
  if (!waits) flush(0);
}

void Dispatcher::tick(double elapsed_ms) {
  if (port_.is_crashed()) return;
  run_due_timers();
  flush(elapsed_ms);
}

void Dispatcher::run_due_timers() {
  if (port_.is_crashed()) return;
  timers_.run_due(port_.now_ms());
}

void Dispatcher::flush(double elapsed_ms) {
  // Handlers may dispatch while the batch runs; their immediate events are
  // flushed by that nested call, their moves wait for the next tick.
  std::vector<Queued> batch;
  // Events enqueued during the loop land in the emptied queue_. A nested flush from a non-waiting
  // event processes them before the rest of this batch.
  batch.swap(queue_);
  for (Queued& item : batch) {
    // If a handler crashes the editor mid-batch, the remaining events of the batch are discarded
    // with the local vector.
    if (port_.is_crashed()) return;
    // Synthetic events come from timers and skip process(), so they change no bookkeeping.
    if (item.synthetic) {
      root_->handle_event(item.event);
    } else {
      process(item.event);
    }
  }
  // Only a real tick (elapsed_ms above zero) updates the pointer velocity and sends TickEvent.
  // Flushes triggered by events pass zero.
  if (elapsed_ms > 0) {
    update_velocity(elapsed_ms);
    root_->handle_event(TickEvent{elapsed_ms});
    port_.after_tick(elapsed_ms);
  }
}

// These go through dispatch, so process_misc sees them. Called during processing, they flush at
// once because misc events never wait.
void Dispatcher::cancel() { dispatch(MiscEvent{MiscEventName::cancel}); }
void Dispatcher::complete() { dispatch(MiscEvent{MiscEventName::complete}); }
void Dispatcher::interrupt() { dispatch(MiscEvent{MiscEventName::interrupt}); }

// ---- processing -------------------------------------------------------------

void Dispatcher::process(Event& event) {
  std::visit(
      [this](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, MiscEvent>) {
          process_misc(e);
        } else if constexpr (std::is_same_v<T, TickEvent>) {
          root_->handle_event(e);
        } else {
          // A ClickEvent holds its modifiers on its pointer; every other input kind carries them
          // directly. Either way they are rewritten in place.
          if constexpr (std::is_same_v<T, ClickEvent>) {
            track_modifiers(e.pointer.modifiers);
          } else {
            track_modifiers(e.modifiers);
          }
          // A drag flag left over from a finished press is cleared before the event is handled.
          if (!inputs_.is_pointing) inputs_.is_dragging = false;
          if constexpr (std::is_same_v<T, PointerEvent>) process_pointer(e);
          if constexpr (std::is_same_v<T, KeyEvent>) process_key(e);
          if constexpr (std::is_same_v<T, WheelEvent>) process_wheel(e);
          if constexpr (std::is_same_v<T, PinchEvent>) process_pinch(e);
          if constexpr (std::is_same_v<T, ClickEvent>) root_->handle_event(e);
        }
      },
      event);
}

void Dispatcher::process_misc(const MiscEvent& event) {
  // Cancel and complete end a drag and any panning. Interrupt leaves both alone.
  if (event.name == MiscEventName::cancel || event.name == MiscEventName::complete) {
    inputs_.is_dragging = false;
    if (inputs_.is_panning) stop_panning();
  }
  root_->handle_event(event);
}

// A press of a modifier counts at once; a release only once it has lasted
// the release delay, so a key that flickers up for a moment during a drag
// does not end the drag's constraint. The delivered event then carries the
// modifiers as the tools should see them.
void Dispatcher::track_modifiers(Modifiers& modifiers) {
  // Suppose the release delay is 150 ms and shift is held. An event at 1000 ms shows shift up, but
  // the flag stays true and a release is scheduled for 1150. If an event shows shift down before
  // then, the timer is cancelled. Otherwise release_modifier clears the flag and sends a synthetic
  // key_up.
  track_modifier(Modifier::shift, modifiers.shift);
  track_modifier(Modifier::alt, modifiers.alt);
  track_modifier(Modifier::ctrl, modifiers.ctrl);
  track_modifier(Modifier::meta, modifiers.meta);
  // The event now reports the debounced flags rather than what the host sent.
  modifiers = inputs_.modifiers();
}

void Dispatcher::track_modifier(Modifier which, bool held_now) {
  const auto index = static_cast<std::size_t>(which);
  bool* flag = nullptr;
  switch (which) {
    case Modifier::shift: flag = &inputs_.shift_key; break;
    case Modifier::alt: flag = &inputs_.alt_key; break;
    case Modifier::ctrl: flag = &inputs_.ctrl_key; break;
    case Modifier::meta: flag = &inputs_.meta_key; break;
  }
  // A zero id means no release is pending. A pending release is not rescheduled, so the delay
  // counts from the first event that showed the key up.
  TimerQueue::Id& timer = modifier_timers_[index];
  if (held_now) {
    timers_.cancel(timer);
    *flag = true;
  } else if (*flag && timer == 0) {
    timer = timers_.schedule(port_.now_ms() + options_.modifier_release_delay_ms,
                             [this, which] { release_modifier(which); });
  }
}

void Dispatcher::release_modifier(Modifier which) {
  const auto index = static_cast<std::size_t>(which);
  modifier_timers_[index] = 0;
  switch (which) {
    case Modifier::shift: inputs_.shift_key = false; break;
    case Modifier::alt: inputs_.alt_key = false; break;
    case Modifier::ctrl: inputs_.ctrl_key = false; break;
    case Modifier::meta: inputs_.meta_key = false; break;
  }
  // The code is also dropped from `keys`, and the synthetic key_up carries modifiers with this one
  // already cleared.
  const ModifierKey& key = kModifierKeys[index];
  inputs_.keys.erase(std::string(key.code));
  enqueue(KeyEvent{KeyEventName::key_up, std::string(key.key), std::string(key.code), inputs_.modifiers()}, true);
}

void Dispatcher::process_pinch(const PinchEvent& event) {
  // Every pinch event cancels a pending long press.
  timers_.cancel(long_press_timer_);
  switch (event.name) {
    case PinchEventName::pinch_start:
      // A repeated pinch_start is dropped before the port sees it, as are pinch and pinch_end
      // without a start.
      if (inputs_.is_pinching) return;
      inputs_.is_pinching = true;
      // resets_origin is true, so every pinch event also zeroes the pointer velocity and moves the
      // origin.
      update_inputs(event.point, false, true);
      // interrupt() dispatches a misc event that flushes at once, so the states are interrupted
      // before the port sees pinch_start.
      interrupt();
      break;
    case PinchEventName::pinch:
      if (!inputs_.is_pinching) return;
      update_inputs(event.point, false, true);
      break;
    case PinchEventName::pinch_end:
      if (!inputs_.is_pinching) return;
      update_inputs(event.point, false, true);
      inputs_.is_pinching = false;
      break;
  }
  port_.handle_pinch(event);
}

void Dispatcher::process_wheel(const WheelEvent& event) {
  // The wheel keeps the current pen flag and origin. The port scrolls or zooms before the states
  // see the event.
  update_inputs(event.point, inputs_.is_pen, false);
  port_.handle_wheel(event);
  root_->handle_event(event);
}

void Dispatcher::process_key(KeyEvent& event) {
  // The code is folded first, so `keys`, the Space and modifier checks and the states all see the
  // left-side code.
  fold_right_side_code(event.code);
  switch (event.name) {
    case KeyEventName::key_down:
      inputs_.keys.insert(event.code);
      if (event.code == "Space" && !event.modifiers.ctrl) {
        // The cursor is saved only when no pan is running, so a repeated Space press or a
        // middle-button pan cannot store "grab" as the cursor to restore.
        if (!inputs_.is_panning) cursor_before_pan_ = port_.cursor();
        inputs_.is_panning = true;
        inputs_.is_spacebar_panning = true;
        timers_.cancel(long_press_timer_);
        port_.set_cursor(inputs_.is_pointing ? "grabbing" : "grab");
      }
      // While Space pans, arrow keys step the viewport by whole screens, and the key event still
      // goes on to the states.
      if (inputs_.is_spacebar_panning) {
        if (const auto step = arrow_step(event.code)) {
          port_.step_viewport(static_cast<int>(step->x), static_cast<int>(step->y),
                              options_.viewport_step_duration_ms);
        }
      }
      break;
    case KeyEventName::key_up: {
      inputs_.keys.erase(event.code);
      // The tools hear about a modifier's release from the delayed key_up,
      // not from this one, so the release they see matches `inputs`.
      if (const auto index = modifier_index_of_code(event.code)) {
        // The indexes follow kModifierKeys. A flag still set means the release is only scheduled,
        // so this key_up is held back from the states, though `keys` has already dropped the code.
        const bool still_held = (*index == 0 && inputs_.shift_key) || (*index == 1 && inputs_.alt_key) ||
                                (*index == 2 && inputs_.ctrl_key) || (*index == 3 && inputs_.meta_key);
        if (still_held) return;
      }
      // A held middle button keeps the pan going after Space is released.
      if (event.code == "Space" && inputs_.is_spacebar_panning && !inputs_.buttons.contains(kMiddleButton)) {
        inputs_.is_panning = false;
        inputs_.is_spacebar_panning = false;
        port_.set_cursor(cursor_before_pan_);
      }
      break;
    }
    case KeyEventName::key_repeat: break;
  }
  root_->handle_event(event);
}

void Dispatcher::process_pointer(PointerEvent& event) {
  // Pointer events during a pinch are dropped entirely.
  if (inputs_.is_pinching) return;
  // Palm rejection: once a pen has touched the canvas, only the pen draws.
  if (port_.is_pen_mode() && !event.is_pen()) return;

  const StateNode* tool = current_tool();
  if (event.name == PointerEventName::pointer_move && !event.coalesced.empty() && tool != nullptr &&
      tool->use_coalesced_events()) {
    // Tools that record every sample get each as its own move, so their
    // bookkeeping (previous point, drag state) stays per sample.
    std::vector<ScreenPoint> samples = std::move(event.coalesced);
    event.coalesced.clear();
    // For example, a move with three coalesced samples becomes three moves at those samples. The
    // move itself then follows at its own point, with no samples left.
    for (const ScreenPoint& sample : samples) {
      PointerEvent move = event;
      move.point = sample;
      process_pointer_sample(move);
      // If one sample crashes the editor, the rest are skipped, including the final move.
      if (port_.is_crashed()) return;
    }
  }
  process_pointer_sample(event);
}

void Dispatcher::process_pointer_sample(PointerEvent& event) {
  // Only a press resets the origin, the velocity and the velocity sample.
  update_inputs(event.point, event.is_pen(), event.name == PointerEventName::pointer_down);

  bool deliver = true;
  switch (event.name) {
    case PointerEventName::pointer_down: deliver = pointer_down_bookkeeping(event); break;
    case PointerEventName::pointer_move: deliver = pointer_move_bookkeeping(); break;
    case PointerEventName::pointer_up: deliver = pointer_up_bookkeeping(event); break;
    case PointerEventName::long_press:
    case PointerEventName::right_click:
    case PointerEventName::middle_click: break;
  }
  if (deliver) deliver_pointer(event);
}

bool Dispatcher::pointer_down_bookkeeping(const PointerEvent& event) {
  port_.close_menus();
  // The first pen press switches the editor into pen mode and interrupts whatever the previous
  // input kind had started.
  if (event.is_pen() && !port_.is_pen_mode()) {
    port_.set_pen_mode(true);
    interrupt();
  }
  timers_.cancel(long_press_timer_);
  inputs_.buttons.insert(event.button);
  inputs_.is_pointing = true;
  inputs_.is_dragging = false;

  // The eraser end completes the current interaction and remembers the tool to return to. It
  // switches to the eraser only if the root has that child.
  if (event.button == kPenEraserButton) {
    tool_before_eraser_end_ = current_tool_id();
    complete();
    if (root_->child(kEraserToolId) != nullptr) set_current_tool(kEraserToolId);
  } else if (event.button == kMiddleButton) {
    if (!inputs_.is_panning) cursor_before_pan_ = port_.cursor();
    inputs_.is_panning = true;
  } else if (event.button == kRightButton && options_.right_click_panning && !inputs_.is_panning) {
    // Held back until it either moves (a pan) or ends (a right click).
    cursor_before_pan_ = port_.cursor();
    inputs_.is_right_pointing = true;
    return false;
  }

  // Any press during a pan (middle button, Space, or one already running) is taken by the pan. It
  // is not delivered, schedules no long press, and its release is swallowed too.
  if (inputs_.is_panning) {
    press_taken_by_pan_ = true;
    port_.stop_camera_animation();
    port_.set_cursor("grabbing");
    return false;
  }
  schedule_long_press(event);
  return true;
}

bool Dispatcher::pointer_move_bookkeeping() {
  // The right-button pan threshold is measured in screen space with the fixed drag distance, not
  // the coarse-pointer one.
  if (inputs_.is_right_pointing && !inputs_.is_panning &&
      distance_squared(inputs_.origin_screen_point, inputs_.current_screen_point) > options_.drag_distance_squared) {
    inputs_.is_panning = true;
    press_taken_by_pan_ = true;
    port_.stop_camera_animation();
    port_.set_cursor("grabbing");
  }
  if (inputs_.is_panning && inputs_.is_pointing) {
    // The pan follows the screen delta since the previous sample. Moves made while a pan is
    // pressed never reach the states.
    port_.pan_by_screen(inputs_.current_screen_point - inputs_.previous_screen_point);
    return false;
  }
  const double zoom = port_.zoom();
  // Page distance times zoom gives screen distance. At zoom 2, a page movement of 3 is 6 screen
  // px, so 36 is compared with the threshold. Crossing it starts the drag and cancels the long
  // press.
  if (inputs_.is_pointing && !inputs_.is_dragging &&
      distance_squared(inputs_.origin_page_point, inputs_.current_page_point) * zoom * zoom >
          drag_distance_squared()) {
    inputs_.is_dragging = true;
    timers_.cancel(long_press_timer_);
  }
  return true;
}

bool Dispatcher::pointer_up_bookkeeping(PointerEvent& event) {
  inputs_.is_dragging = false;
  inputs_.is_pointing = false;
  timers_.cancel(long_press_timer_);
  inputs_.buttons.erase(event.button);

  // The flag is read and cleared before any early return, so it never carries over into the next
  // press.
  const bool taken_by_pan = press_taken_by_pan_;
  press_taken_by_pan_ = false;
  if (event.button == kRightButton && inputs_.is_right_pointing) {
    inputs_.is_right_pointing = false;
    // This right press was held back and never became a pan. Its release goes straight to the
    // states as right_click, bypassing the click detector.
    if (!taken_by_pan) {
      // The press never reached the tools; its release is the right click.
      event.name = PointerEventName::right_click;
      root_->handle_event(event);
      return false;
    }
  }
  // This also runs for a press that was delivered, as when Space starts a pan mid-drag. That
  // release is then still delivered.
  if (inputs_.is_panning) end_panning_after_release();
  if (taken_by_pan) return false;

  if (event.button == kPenEraserButton) {
    complete();
    // The earlier tool is restored only if it still exists under the root.
    if (!tool_before_eraser_end_.empty() && root_->child(tool_before_eraser_end_) != nullptr) {
      set_current_tool(tool_before_eraser_end_);
    }
    tool_before_eraser_end_.clear();
  }
  return true;
}

void Dispatcher::deliver_pointer(PointerEvent& event) {
  // Presses and releases of the other buttons are clicks of their own.
  if (event.name == PointerEventName::pointer_down || event.name == PointerEventName::pointer_up) {
    if (event.button == kMiddleButton) event.name = PointerEventName::middle_click;
    else if (event.button == kRightButton) event.name = PointerEventName::right_click;
  }

  std::optional<ClickEvent> click;
  // Only the input kind in charge counts toward click sequences.
  if (event.is_pen() == port_.is_pen_mode()) {
    switch (event.name) {
      case PointerEventName::pointer_down: click = clicks_.pointer_down(event, port_.now_ms()); break;
      case PointerEventName::pointer_up: click = clicks_.pointer_up(event); break;
      case PointerEventName::pointer_move:
        clicks_.pointer_moved(inputs_.current_screen_point, drag_distance_squared());
        break;
      case PointerEventName::long_press:
      case PointerEventName::right_click:
      case PointerEventName::middle_click: break;
    }
  }
  root_->handle_event(event);
  // The click follows the pointer event it came from and is skipped if that event crashed the
  // editor.
  if (click && !port_.is_crashed()) root_->handle_event(*click);
}

void Dispatcher::update_inputs(ScreenPoint point, bool is_pen, bool resets_origin) {
  inputs_.previous_screen_point = inputs_.current_screen_point;
  inputs_.previous_page_point = inputs_.current_page_point;
  inputs_.current_screen_point = point;
  const PagePoint page = port_.screen_to_page(point);
  // A non-finite page point keeps the last finite one, so the current and origin page points stay
  // finite.
  if (std::isfinite(page.x) && std::isfinite(page.y)) inputs_.current_page_point = page;
  inputs_.is_pen = is_pen;
  if (resets_origin) {
    inputs_.pointer_velocity = {};
    inputs_.origin_screen_point = inputs_.current_screen_point;
    inputs_.origin_page_point = inputs_.current_page_point;
    velocity_sample_ = inputs_.current_screen_point;
  }
}

void Dispatcher::end_panning_after_release() {
  // With Space still held the pan continues and the cursor shows grab. Otherwise the saved cursor
  // returns.
  const bool space_held = inputs_.keys.contains("Space");
  if (!space_held) {
    inputs_.is_panning = false;
    inputs_.is_spacebar_panning = false;
  }
  port_.set_cursor(space_held ? "grab" : cursor_before_pan_);
  const ScreenVector velocity = inputs_.pointer_velocity;
  // Speed is the velocity's length capped at max_slide_speed. A velocity of (3, 4) with a cap of 2
  // slides at speed 2, and a pointer at rest slides nothing.
  const double speed = std::min(options_.max_slide_speed, std::sqrt(length_squared(velocity)));
  if (speed > 0) port_.slide_camera(velocity, speed);
}

void Dispatcher::stop_panning() {
  inputs_.is_panning = false;
  inputs_.is_spacebar_panning = false;
  // This also drops a held-back right press.
  inputs_.is_right_pointing = false;
  port_.set_cursor(cursor_before_pan_);
}

void Dispatcher::schedule_long_press(const PointerEvent& down) {
  // The callback keeps its own copy of the press. It fires at the origin point with the modifiers
  // current at that moment, as a synthetic event. A drag, a release, another press, a pinch or
  // Space cancels it.
  long_press_timer_ = timers_.schedule(port_.now_ms() + options_.long_press_duration_ms, [this, down] {
    long_press_timer_ = 0;
    PointerEvent press = down;
    press.name = PointerEventName::long_press;
    press.point = inputs_.origin_screen_point;
    press.modifiers = inputs_.modifiers();
    enqueue(std::move(press), true);
  });
}

void Dispatcher::update_velocity(double elapsed_ms) {
  // Movement is measured since the previous tick, or since the last press, which resets the
  // sample.
  const ScreenVector movement = inputs_.current_screen_point - velocity_sample_;
  velocity_sample_ = inputs_.current_screen_point;
  inputs_.pointer_velocity = smoothed_velocity(inputs_.pointer_velocity, movement, elapsed_ms);
}

// ---- tools ------------------------------------------------------------------

void Dispatcher::set_current_tool(std::string_view path, const TransitionInfo& info) { root_->transition(path, info); }

std::string Dispatcher::current_tool_id() const {
  const StateNode* tool = current_tool();
  if (tool == nullptr) return {};
  // A tool's id mask, when present, stands in for its own id.
  return tool->current_tool_id_mask().value_or(tool->id());
}

std::string Dispatcher::path() const {
  const StateNode* tool = current_tool();
  return tool == nullptr ? std::string() : tool->path();
}

// Walks the dot-separated ids from the root, matching each against the current child of the node
// before it. "select.idle" holds when the root's current child is select and select's current
// child is idle. An empty segment ends the walk as a match, so "" is always true and "select."
// needs only select.
bool Dispatcher::is_in(std::string_view path) const {
  const StateNode* node = root_.get();
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::string_view id = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (id.empty()) return true;
    const StateNode* current = node->current();
    if (current == nullptr || current->id() != id) return false;
    if (dot == std::string_view::npos) return true;
    node = current;
    start = dot + 1;
  }
  return true;
}

bool Dispatcher::is_in_any(std::initializer_list<std::string_view> paths) const {
  return std::any_of(paths.begin(), paths.end(), [this](std::string_view p) { return is_in(p); });
}

bool Dispatcher::is_tool_lock_in_effect() const {
  const StateNode* tool = current_tool();
  return tool != nullptr && tool->is_lockable() && port_.is_tool_locked();
}

void Dispatcher::end_interaction(const InteractionEnd& end) {
  // A tool id switches tools. A callback runs only if it holds a target.
  if (const auto* tool_id = std::get_if<std::string>(&end)) {
    set_current_tool(*tool_id);
  } else if (const auto* callback = std::get_if<std::function<void()>>(&end)) {
    if (*callback) (*callback)();
  }
}

double Dispatcher::drag_distance_squared() const {
  // Coarse pointers use their own drag threshold.
  return port_.is_coarse_pointer() ? options_.coarse_drag_distance_squared : options_.drag_distance_squared;
}

}  // namespace penvas
