#pragma once

// The event records that reach the tool states. The web host builds them from
// native pointer, key, wheel and gesture events; the dispatcher adds the
// synthetic ones (clicks, long press, delayed modifier releases, ticks).

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "input/points.hpp"

namespace penvas {

// Button numbers as pointer events report them.
inline constexpr int kLeftButton = 0;
inline constexpr int kMiddleButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kPenEraserButton = 5;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;  // Ctrl, or Cmd where the host reports it as such
  bool meta = false;

  // The shortcut key: Ctrl or Cmd.
  [[nodiscard]] constexpr bool accel() const { return ctrl || meta; }
  friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

enum class PointerType { mouse, pen, touch };

enum class TargetKind { canvas, shape, selection, handle, overlay };

// What the pointer is over, as the host's hit test saw it. Empty strings stand
// for "none" (a canvas target has neither shape nor handle).
struct EventTarget {
  TargetKind kind = TargetKind::canvas;
  std::string shape_id;    // shape and handle targets
  std::string handle;      // handle targets; selection targets on a resize or rotate handle
  std::string overlay_id;  // overlay targets
};

enum class PointerEventName { pointer_down, pointer_move, pointer_up, long_press, right_click, middle_click };

struct PointerEvent {
  PointerEventName name = PointerEventName::pointer_move;
  ScreenPoint point;
  PointerType pointer_type = PointerType::mouse;
  int pointer_id = 0;
  // The button pressed or released; on moves whatever the host reports (only
  // presses and releases are read for it).
  int button = kLeftButton;
  Modifiers modifiers;
  EventTarget target;
  // Intermediate samples the platform merged into this move, oldest first,
  // excluding `point` itself. Only moves carry them.
  std::vector<ScreenPoint> coalesced;

  [[nodiscard]] bool is_pen() const { return pointer_type == PointerType::pen; }
};

enum class ClickEventName { double_click, triple_click, quadruple_click };
// `down` and `up` come with the pointer press and release that make the
// click; `settle` comes once the sequence timed out without another press.
enum class ClickPhase { down, up, settle };

struct ClickEvent {
  ClickEventName name = ClickEventName::double_click;
  ClickPhase phase = ClickPhase::down;
  PointerEvent pointer;  // the press that completed the click
};

enum class KeyEventName { key_down, key_up, key_repeat };

struct KeyEvent {
  KeyEventName name = KeyEventName::key_down;
  std::string key;   // the produced key value, e.g. "a", "Shift", "Escape"
  std::string code;  // the physical key, e.g. "KeyA", "ShiftLeft", "Space"
  Modifiers modifiers;
};

struct Delta3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct WheelEvent {
  ScreenPoint point;
  Delta3 delta;  // as the platform reports it; the camera normalises it
  Modifiers modifiers;
};

enum class PinchEventName { pinch_start, pinch, pinch_end };

// A two-finger gesture: `point` is its centre with `point.z` the zoom the
// gesture asks for, `delta` the centre's movement since the previous event.
struct PinchEvent {
  PinchEventName name = PinchEventName::pinch;
  ScreenPoint point;
  Delta3 delta;
  Modifiers modifiers;
};

struct TickEvent {
  double elapsed_ms = 0;
};

enum class MiscEventName { cancel, complete, interrupt };

struct MiscEvent {
  MiscEventName name = MiscEventName::cancel;
};

using Event = std::variant<PointerEvent, ClickEvent, KeyEvent, WheelEvent, PinchEvent, TickEvent, MiscEvent>;

// The event's name as the handler table knows it ("pointer_down", "tick", …).
[[nodiscard]] std::string_view event_name(const Event& event);
[[nodiscard]] std::string_view to_string(PointerEventName name);
[[nodiscard]] std::string_view to_string(ClickEventName name);
[[nodiscard]] std::string_view to_string(ClickPhase phase);
[[nodiscard]] std::string_view to_string(KeyEventName name);
[[nodiscard]] std::string_view to_string(PinchEventName name);
[[nodiscard]] std::string_view to_string(MiscEventName name);

}  // namespace penvas
