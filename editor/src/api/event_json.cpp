/*
 * Turns the JSON event objects the page sends into typed Event values. event_from_json reads the
 * top-level "type" and passes the object to one parser per kind. Each parser reads fields through
 * small helpers that treat a null like a missing key, check the JSON type and throw
 * std::invalid_argument naming a dotted path such as "pointer.coalesced[2]". Optional fields fall
 * back to false, 0 or an empty string. Names are mapped to enum values through pick, which rejects
 * anything not listed.
 */
#include "api/event_json.hpp"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace penvas {

namespace {

// Every message starts with "dispatch: " and then the path, e.g. "dispatch: wheel.delta is
// required".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::invalid_argument("dispatch: " + where + " " + what);
}

// A key set to null reads exactly like a missing key, so callers only test for nullptr.
const Json* field(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Rejects non-numbers and NaN or infinity; integers are accepted and read as doubles.
double number(const Json& value, const std::string& where) {
  if (!value.is_number()) fail(where, "must be a number");
  const double n = value.get<double>();
  if (!std::isfinite(n)) fail(where, "must be finite");
  return n;
}

// An absent optional string comes back empty, so callers cannot tell it from "", and pointer_event
// treats both as not given.
std::string text(const Json& object, const char* key, const std::string& kind, bool required) {
  const Json* value = field(object, key);
  if (value == nullptr) {
    if (required) fail(kind + "." + key, "is required");
    return {};
  }
  if (!value->is_string()) fail(kind + "." + key, "must be a string");
  return value->get<std::string>();
}

bool flag(const Json& object, const char* key, const std::string& kind) {
  const Json* value = field(object, key);
  if (value == nullptr) return false;
  if (!value->is_boolean()) fail(kind + "." + key, "must be a boolean");
  return value->get<bool>();
}

// An absent key gives 0; a JSON number written with a fraction, even 1.0, is not an integer to
// nlohmann and fails.
int integer(const Json& object, const char* key, const std::string& kind) {
  const Json* value = field(object, key);
  if (value == nullptr) return 0;
  if (!value->is_number_integer()) fail(kind + "." + key, "must be an integer");
  return value->get<int>();
}

Modifiers modifiers(const Json& object, const std::string& kind) {
  // The brace order (shift, alt, ctrl, meta) has to follow the member order of Modifiers.
  return {flag(object, "shiftKey", kind), flag(object, "altKey", kind), flag(object, "ctrlKey", kind),
          flag(object, "metaKey", kind)};
}

// x and y are required and finite; z is read only when present, otherwise ScreenPoint's own
// default stays.
ScreenPoint point_value(const Json& value, const std::string& where) {
  if (!value.is_object()) fail(where, "must be an object {x, y, z}");
  ScreenPoint point;
  const Json* x = field(value, "x");
  const Json* y = field(value, "y");
  if (x == nullptr || y == nullptr) fail(where, "needs x and y");
  point.x = number(*x, where + ".x");
  point.y = number(*y, where + ".y");
  if (const Json* z = field(value, "z")) point.z = number(*z, where + ".z");
  return point;
}

ScreenPoint required_point(const Json& object, const char* key, const std::string& kind) {
  const Json* value = field(object, key);
  if (value == nullptr) fail(kind + "." + key, "is required");
  return point_value(*value, kind + "." + key);
}

// An absent optional delta gives a value-initialised Delta3; a given delta without z gets z = 0
// explicitly rather than ScreenPoint's default.
Delta3 delta(const Json& object, const std::string& kind, bool required) {
  const Json* value = field(object, "delta");
  if (value == nullptr) {
    if (required) fail(kind + ".delta", "is required");
    return {};
  }
  const ScreenPoint p = point_value(*value, kind + ".delta");
  return {p.x, p.y, field(*value, "z") != nullptr ? p.z : 0};
}

// Linear search over the listed pairs. "pen" under pointerType gives PointerType::pen, while
// "stylus" throws "dispatch: pointer.pointerType has unknown value "stylus"". fail never returns,
// so no return follows the loop.
template <class Name>
Name pick(const std::string& value, const std::string& where, std::initializer_list<std::pair<const char*, Name>> names) {
  for (const auto& [candidate, result] : names) {
    if (value == candidate) return result;
  }
  fail(where, "has unknown value \"" + value + "\"");
}

PointerEvent pointer_event(const Json& json) {
  const std::string kind = "pointer";
  PointerEvent event;
  event.name = pick<PointerEventName>(text(json, "name", kind, true), kind + ".name",
                                      {{"pointer_down", PointerEventName::pointer_down},
                                       {"pointer_move", PointerEventName::pointer_move},
                                       {"pointer_up", PointerEventName::pointer_up}});
  event.point = required_point(json, "point", kind);
  const std::string type = text(json, "pointerType", kind, false);
  // Without pointerType the event keeps its default pointer type.
  if (!type.empty()) {
    event.pointer_type = pick<PointerType>(type, kind + ".pointerType",
                                           {{"mouse", PointerType::mouse}, {"pen", PointerType::pen}, {"touch", PointerType::touch}});
  }
  event.pointer_id = integer(json, "pointerId", kind);
  event.button = integer(json, "button", kind);
  event.modifiers = modifiers(json, kind);
  const std::string target = text(json, "target", kind, false);
  if (!target.empty()) {
    event.target.kind = pick<TargetKind>(target, kind + ".target",
                                         {{"canvas", TargetKind::canvas},
                                          {"shape", TargetKind::shape},
                                          {"selection", TargetKind::selection},
                                          {"handle", TargetKind::handle}});
  }
  event.target.shape_id = text(json, "shapeId", kind, false);
  event.target.handle = text(json, "handle", kind, false);
  // Only a shape target must name its shape; the other target kinds may leave shapeId empty.
  if (event.target.kind == TargetKind::shape && event.target.shape_id.empty()) {
    fail(kind + ".shapeId", "is required for a shape target");
  }
  // A null coalesced counts as absent. Each element is checked like the main point, with its index
  // in the error path.
  if (const Json* coalesced = field(json, "coalesced")) {
    if (!coalesced->is_array()) fail(kind + ".coalesced", "must be an array of points");
    event.coalesced.reserve(coalesced->size());
    for (std::size_t i = 0; i < coalesced->size(); ++i) {
      event.coalesced.push_back(point_value((*coalesced)[i], kind + ".coalesced[" + std::to_string(i) + "]"));
    }
  }
  return event;
}

KeyEvent key_event(const Json& json) {
  const std::string kind = "keyboard";
  KeyEvent event;
  event.name = pick<KeyEventName>(text(json, "name", kind, true), kind + ".name",
                                  {{"key_down", KeyEventName::key_down},
                                   {"key_up", KeyEventName::key_up},
                                   {"key_repeat", KeyEventName::key_repeat}});
  // Unlike the pointer strings, key and code are both required.
  event.key = text(json, "key", kind, true);
  event.code = text(json, "code", kind, true);
  event.modifiers = modifiers(json, kind);
  return event;
}

WheelEvent wheel_event(const Json& json) {
  const std::string kind = "wheel";
  WheelEvent event;
  event.point = required_point(json, "point", kind);
  // A wheel event must carry a delta; a pinch may omit it and then gets zeros.
  event.delta = delta(json, kind, true);
  event.modifiers = modifiers(json, kind);
  return event;
}

PinchEvent pinch_event(const Json& json) {
  const std::string kind = "pinch";
  PinchEvent event;
  event.name = pick<PinchEventName>(text(json, "name", kind, true), kind + ".name",
                                    {{"pinch_start", PinchEventName::pinch_start},
                                     {"pinch", PinchEventName::pinch},
                                     {"pinch_end", PinchEventName::pinch_end}});
  event.point = required_point(json, "point", kind);
  event.delta = delta(json, kind, false);
  event.modifiers = modifiers(json, kind);
  return event;
}

MiscEvent misc_event(const Json& json) {
  const std::string kind = "misc";
  // A misc event carries only its name.
  return {pick<MiscEventName>(text(json, "name", kind, true), kind + ".name",
                              {{"cancel", MiscEventName::cancel},
                               {"complete", MiscEventName::complete},
                               {"interrupt", MiscEventName::interrupt}})};
}

}  // namespace

Event event_from_json(const Json& json) {
  // The top level must be an object with a required type; any type not listed below fails with its
  // value quoted.
  if (!json.is_object()) fail("event", "must be an object");
  const std::string type = text(json, "type", "event", true);
  if (type == "pointer") return pointer_event(json);
  if (type == "keyboard") return key_event(json);
  if (type == "wheel") return wheel_event(json);
  if (type == "pinch") return pinch_event(json);
  if (type == "misc") return misc_event(json);
  fail("event.type", "has unknown value \"" + type + "\"");
}

}  // namespace penvas
