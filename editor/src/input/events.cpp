/*
 * Turns the event records into the names the handler table uses. Each enum gets a `to_string`
 * whose switch covers all its enumerators, and `event_name` visits the `Event` variant to pick the
 * matching one. Wheel and tick records carry no name field, so each has a single fixed name.
 */
#include "input/events.hpp"

namespace penvas {

std::string_view to_string(PointerEventName name) {
  switch (name) {
    case PointerEventName::pointer_down: return "pointer_down";
    case PointerEventName::pointer_move: return "pointer_move";
    case PointerEventName::pointer_up: return "pointer_up";
    case PointerEventName::long_press: return "long_press";
    case PointerEventName::right_click: return "right_click";
    case PointerEventName::middle_click: return "middle_click";
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to the enum;
  // it is then named as a move rather than leaving the function without a return value.
  return "pointer_move";
}

std::string_view to_string(ClickEventName name) {
  switch (name) {
    case ClickEventName::double_click: return "double_click";
    case ClickEventName::triple_click: return "triple_click";
    case ClickEventName::quadruple_click: return "quadruple_click";
  }
  // As above: an out-of-range value reads as a double click.
  return "double_click";
}

std::string_view to_string(ClickPhase phase) {
  switch (phase) {
    case ClickPhase::down: return "down";
    case ClickPhase::up: return "up";
    case ClickPhase::settle: return "settle";
  }
  return "down";
}

std::string_view to_string(KeyEventName name) {
  switch (name) {
    case KeyEventName::key_down: return "key_down";
    case KeyEventName::key_up: return "key_up";
    case KeyEventName::key_repeat: return "key_repeat";
  }
  return "key_down";
}

std::string_view to_string(PinchEventName name) {
  switch (name) {
    case PinchEventName::pinch_start: return "pinch_start";
    case PinchEventName::pinch: return "pinch";
    case PinchEventName::pinch_end: return "pinch_end";
  }
  // An out-of-range value reads as the ongoing gesture rather than its start or end.
  return "pinch";
}

std::string_view to_string(MiscEventName name) {
  switch (name) {
    case MiscEventName::cancel: return "cancel";
    case MiscEventName::complete: return "complete";
    case MiscEventName::interrupt: return "interrupt";
  }
  return "cancel";
}

namespace {

// Has one overload per alternative of `Event`, so std::visit fails to compile once an alternative
// is added without a name here.
struct NameOf {
  std::string_view operator()(const PointerEvent& e) const { return to_string(e.name); }
  std::string_view operator()(const ClickEvent& e) const { return to_string(e.name); }
  std::string_view operator()(const KeyEvent& e) const { return to_string(e.name); }
  std::string_view operator()(const WheelEvent&) const { return "wheel"; }
  std::string_view operator()(const PinchEvent& e) const { return to_string(e.name); }
  std::string_view operator()(const TickEvent&) const { return "tick"; }
  std::string_view operator()(const MiscEvent& e) const { return to_string(e.name); }
};

}  // namespace

// The overload is chosen by the alternative the variant holds, so a key event always yields a key
// name even when its enum value is out of range.
std::string_view event_name(const Event& event) { return std::visit(NameOf{}, event); }

}  // namespace penvas
