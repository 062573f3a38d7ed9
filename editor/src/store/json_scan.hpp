#pragma once

// A reader of JSON text that finds values without building a tree, for the
// large inputs (snapshots) where the tree would cost more than the decoding.
// It only knows the plain form such text takes; anything else (invalid JSON,
// a string with escapes it would have to decode, keys repeated...) raises
// `Unsupported`, and the caller reads the text with the full parser instead,
// which then reports any error exactly as before.

#include "store/json.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace penvas::json_scan {

struct Unsupported {};

// One complete JSON value in the text, without surrounding whitespace.
struct Span {
  const char* begin = nullptr;
  const char* end = nullptr;
  [[nodiscard]] std::string_view text() const { return {begin, static_cast<std::size_t>(end - begin)}; }
  [[nodiscard]] char first() const { return *begin; }
  [[nodiscard]] bool is(std::string_view literal) const { return text() == literal; }
};

struct Member {
  std::string_view key;  // as written: plain ASCII, no escapes
  Span value;
};

// The whole text as one value, with nothing but whitespace around it. This
// is where the text is checked; the functions below take spans within it.
[[nodiscard]] Span whole(std::string_view text);

// The members of an object value, in text order.
void members(Span object, std::vector<Member>& out);
// The elements of an array value.
void elements(Span array, std::vector<Span>& out);
// The value of `key`; null when absent. Raises Unsupported when the key is
// there more than once (the full parser keeps the last one).
[[nodiscard]] const Member* find(const std::vector<Member>& members, std::string_view key);

[[nodiscard]] double read_number(Span value);
[[nodiscard]] bool read_bool(Span value);
[[nodiscard]] std::string read_string(Span value);
// Any value as a tree, exactly as the full parser makes it.
[[nodiscard]] Json read_json(Span value);

}  // namespace penvas::json_scan
