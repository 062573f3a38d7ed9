#pragma once

// Input events as the web host sends them to `dispatch`:
//   {"type":"pointer","name":"pointer_down","point":{x,y,z},"pointerType":"pen",...}
//   {"type":"keyboard","name":"key_down","key":"a","code":"KeyA",...}
//   {"type":"wheel","point":{...},"delta":{...}}
//   {"type":"pinch","name":"pinch","point":{...},"delta":{...}}
//   {"type":"misc","name":"cancel"}
// Fields the formats do not name are ignored; a named field of the wrong
// kind, an unknown name or a non-finite number is an error.

#include "store/json.hpp"
#include "input/events.hpp"

namespace penvas {

// Throws std::invalid_argument naming the offending field.
[[nodiscard]] Event event_from_json(const Json& json);

}  // namespace penvas
