#pragma once

// Writing JSON text straight from typed values, for the large answers
// (snapshots) where building a JSON tree first would cost more than the text.
// Numbers use the same shortest round-trip form as the JSON library's own
// output, so both paths produce values that read back identically.

#include "store/json.hpp"

#include <string>
#include <string_view>

namespace penvas::json_text {

void append_string(std::string& out, std::string_view text);
void append_number(std::string& out, double value);
inline void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }
// The same text as `value.dump()`, written without the library's per-byte
// UTF-8 walk over strings: answers and change diffs can carry a screenshot
// as a data URL of megabytes. Strings come from parsed JSON, so they are
// valid UTF-8 already.
void append_json(std::string& out, const Json& value);
[[nodiscard]] std::string to_text(const Json& value);
// `"name":`
inline void append_key(std::string& out, std::string_view name) {
  append_string(out, name);
  out += ':';
}

}  // namespace penvas::json_text
