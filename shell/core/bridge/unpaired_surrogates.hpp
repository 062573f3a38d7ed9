// JSON text whose \u escapes name a UTF-16 surrogate without its partner:
// valid JSON to a browser, which escapes such strings that way, but no
// Unicode text, so the parser refuses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace markleaf::bridge {

// `json_text` with each escape of an unpaired surrogate replaced by the
// escape of U+FFFD; nullopt when it holds none.
[[nodiscard]] std::optional<std::string> replace_unpaired_surrogates(std::string_view json_text);

// Where in a call message {"token", "id", "cmd", "args": {...}} the first
// unpaired surrogate sits.
struct SurrogatePlace {
  bool in_command = false;
  // The argument whose value (or something inside it) holds it; empty when
  // an argument's name does. Unset when it is elsewhere.
  std::optional<std::string> argument;
};
[[nodiscard]] SurrogatePlace locate_unpaired_surrogate(std::string_view call_text);

}  // namespace markleaf::bridge
