/*
 * Checks JSON text in one fast pass, then lets callers read objects, arrays and values as spans of
 * the original text without building a tree. whole must run first. It throws Unsupported for
 * anything it will not vouch for, and it remembers up to 16 containers at depths 0 to 2 in a
 * thread-local list. members and elements then walk a checked span with skip_checked, which trusts
 * that earlier check and reuses the remembered ends. The read_ functions convert single values and
 * leave hard cases to the full parser.
 */
#include "store/json_scan.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace penvas::json_scan {

namespace {

// Deeper nesting is left to the full parser.
constexpr int kMaxDepth = 256;

// JSON whitespace is exactly these four characters.
bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_space(const char* p, const char* end) {
  while (p != end && is_space(*p)) ++p;
  return p;
}

// A string with escapes or non-ASCII bytes is checked by the full parser, so
// that exactly the texts it accepts pass.
bool is_plain_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Only printable ASCII other than backslash and quote counts as plain. A plain string can be
  // sliced straight from the text without decoding.
  return u >= 0x20 && u < 0x80 && c != '\\' && c != '"';
}

// Returns the position just past the closing quote. Any escape or non-ASCII byte clears plain; a
// raw control character or a missing closing quote throws.
const char* skip_string(const char* p, const char* end, bool& plain) {
  ++p;  // the opening quote
  plain = true;
  while (true) {
    if (p == end) throw Unsupported{};
    const char c = *p;
    if (c == '"') return p + 1;
    if (!is_plain_char(c)) {
      plain = false;
      if (static_cast<unsigned char>(c) < 0x20) throw Unsupported{};
      if (c == '\\') {
        // The escaped character is skipped too, so an escaped quote does not end the string.
        ++p;
        if (p == end) throw Unsupported{};
      }
    }
    ++p;
  }
}

const char* checked_string(const char* p, const char* end) {
  const char* begin = p;
  bool plain = true;
  p = skip_string(p, end, plain);
  // Only non-plain strings pay for Json::accept, which runs over the string's exact text, quotes
  // included.
  if (!plain && !Json::accept(begin, p)) throw Unsupported{};
  return p;
}

const char* skip_digits(const char* p, const char* end) {
  while (p != end && is_digit(*p)) ++p;
  return p;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
// Numbers that could be too large for a double (which the full parser
// refuses) are left to it.
const char* skip_number(const char* p, const char* end) {
  if (p != end && *p == '-') ++p;
  if (p == end || !is_digit(*p)) throw Unsupported{};
  // A leading zero stands alone. In "01" the scan stops after "0", and the following '1' then
  // fails where a separator or closing bracket is expected.
  if (*p == '0') {
    ++p;
  } else {
    const char* digits = p;
    p = skip_digits(p, end);
    if (p - digits > 200) throw Unsupported{};
  }
  if (p != end && *p == '.') {
    ++p;
    if (p == end || !is_digit(*p)) throw Unsupported{};
    p = skip_digits(p, end);
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !is_digit(*p)) throw Unsupported{};
    const char* digits = p;
    p = skip_digits(p, end);
    // The exponent is capped at two digits, for the same reason as the integer-digit cap.
    if (p - digits > 2) throw Unsupported{};
  }
  return p;
}

const char* skip_literal(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) {
    throw Unsupported{};
  }
  return p + word.size();
}

const char* skip_value(const char* p, const char* end, int depth);

// The outermost containers of the text last checked by whole() (for a
// snapshot: the document, its store, its schema, the session), so that
// walking past them again costs nothing.
constexpr int kRememberedDepth = 2;
constexpr std::size_t kRememberedCount = 16;
std::vector<Span>& outer_containers() {
  // Being thread_local, each thread's whole() keeps its own list.
  thread_local std::vector<Span> containers;
  return containers;
}

const char* skip_contents(const char* p, const char* end, int depth, bool object);

const char* skip_container(const char* p, const char* end, int depth, bool object) {
  if (depth > kMaxDepth) throw Unsupported{};
  const char* container_end = skip_contents(p, end, depth, object);
  auto& outer = outer_containers();
  // A container is recorded when it closes, so inner containers are listed before outer ones. Once
  // 16 are held, no more are added.
  if (depth <= kRememberedDepth && outer.size() < kRememberedCount) outer.push_back({p, container_end});
  return container_end;
}

const char* skip_contents(const char* p, const char* end, int depth, bool object) {
  const char close = object ? '}' : ']';
  // Skips the opening bracket and any space after it.
  p = skip_space(p + 1, end);
  if (p != end && *p == close) return p + 1;
  while (true) {
    if (object) {
      // Object keys must be strings, and they are checked like any other string.
      if (p == end || *p != '"') throw Unsupported{};
      p = checked_string(p, end);
      p = skip_space(p, end);
      if (p == end || *p != ':') throw Unsupported{};
      p = skip_space(p + 1, end);
    }
    p = skip_value(p, end, depth + 1);
    p = skip_space(p, end);
    if (p == end) throw Unsupported{};
    if (*p == close) return p + 1;
    // Anything other than a comma or the closing bracket throws. After a comma a value must
    // follow, so a trailing comma also fails.
    if (*p != ',') throw Unsupported{};
    p = skip_space(p + 1, end);
  }
}

const char* skip_value(const char* p, const char* end, int depth) {
  if (p == end) throw Unsupported{};
  switch (*p) {
    case '{': return skip_container(p, end, depth, true);
    case '[': return skip_container(p, end, depth, false);
    case '"': return checked_string(p, end);
    case 't': return skip_literal(p, end, "true");
    case 'f': return skip_literal(p, end, "false");
    case 'n': return skip_literal(p, end, "null");
    // Anything else is parsed as a number, which throws unless it starts with '-' or a digit.
    default: return skip_number(p, end);
  }
}

// The end of a value inside text already checked by whole(): only strings
// and brackets need following.
const char* skip_checked(const char* p, const char* end) {
  if (*p == '"') {
    // Walks to the closing quote, stepping over each escaped character.
    for (++p; *p != '"'; ++p) {
      if (*p == '\\') ++p;
    }
    return p + 1;
  }
  if (*p == '{' || *p == '[') {
    // A remembered container's end is returned at once. Otherwise brackets are counted, with
    // strings skipped so that brackets inside them are ignored.
    for (const auto& outer : outer_containers()) {
      if (outer.begin == p) return outer.end;
    }
    int depth = 0;
    while (true) {
      const char c = *p;
      if (c == '"') {
        p = skip_checked(p, end);
        continue;
      }
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0) return p + 1;
      }
      ++p;
    }
  }
  while (p != end && *p != ',' && *p != '}' && *p != ']' && !is_space(*p)) ++p;
  return p;
}

}  // namespace

Span whole(std::string_view text) {
  // Remembered spans point into the previous text, so they are dropped before a new check.
  outer_containers().clear();
  const char* end = text.data() + text.size();
  const char* begin = skip_space(text.data(), end);
  const char* value_end = skip_value(begin, end, 0);
  // Only whitespace may follow the value.
  if (skip_space(value_end, end) != end) throw Unsupported{};
  return {begin, value_end};
}

void members(Span object, std::vector<Member>& out) {
  out.clear();
  // The span must come from text that whole() has checked.
  if (object.first() != '{') throw Unsupported{};
  // The span was checked when it was found: only the structure is walked.
  const char* p = skip_space(object.begin + 1, object.end);
  if (*p == '}') return;
  while (true) {
    bool plain = true;
    const char* key_end = skip_string(p, object.end, plain);
    // Keys with escapes are refused rather than decoded, so every key view points straight into
    // the text.
    if (!plain) throw Unsupported{};
    const std::string_view key(p + 1, static_cast<std::size_t>(key_end - p - 2));
    // Skips the space, the colon that the earlier check guarantees, and the space before the
    // value.
    p = skip_space(skip_space(key_end, object.end) + 1, object.end);
    const char* value_end = skip_checked(p, object.end);
    out.push_back({key, {p, value_end}});
    p = skip_space(value_end, object.end);
    if (*p == '}') return;
    p = skip_space(p + 1, object.end);
  }
}

void elements(Span array, std::vector<Span>& out) {
  out.clear();
  if (array.first() != '[') throw Unsupported{};
  const char* p = skip_space(array.begin + 1, array.end);
  if (*p == ']') return;
  while (true) {
    const char* value_end = skip_checked(p, array.end);
    out.push_back({p, value_end});
    p = skip_space(value_end, array.end);
    if (*p == ']') return;
    p = skip_space(p + 1, array.end);
  }
}

// Returns nullptr when the key is absent. A duplicate key throws rather than picking one.
const Member* find(const std::vector<Member>& all, std::string_view key) {
  const Member* found = nullptr;
  for (const auto& member : all) {
    if (member.key != key) continue;
    if (found != nullptr) throw Unsupported{};
    found = &member;
  }
  return found;
}

namespace {

// Every power up to 1e22 is exact as a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double read_number(Span value) {
  const char* p = value.begin;
  const char* end = value.end;
  if (p == end || !(is_digit(*p) || *p == '-')) throw Unsupported{};
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  bool fraction_or_exponent = false;
  for (; p != end && is_digit(*p); ++p) {
    // Leading zeros are not significant: in "0.005" only the 5 is counted.
    if (digits > 0 || *p != '0') ++digits;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    // A 19th significant digit ends the scan, since a 20-digit value could overflow 64 bits; the
    // full parser then takes over.
    if (digits > 18) break;
  }
  if (digits <= 18 && p != end && *p == '.') {
    fraction_or_exponent = true;
    for (++p; p != end && is_digit(*p); ++p) {
      if (digits > 0 || *p != '0') ++digits;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      --exponent;
      if (digits > 18) break;
    }
  }
  if (digits <= 18 && p != end && (*p == 'e' || *p == 'E')) {
    fraction_or_exponent = true;
    ++p;
    const bool negative_exponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    int e = 0;
    for (; p != end && is_digit(*p); ++p) {
      // Accumulation stops once e reaches 10000, which keeps it well inside int range. Values that
      // large fail the range check below anyway.
      if (e < 10000) e = e * 10 + (*p - '0');
    }
    exponent += negative_exponent ? -e : e;
  }
  // The fast path applies only when the whole span was read. For example, "12.5" gives mantissa
  // 125 and exponent -1, so the result is 125 / 10.
  if (p == end && digits <= 18) {
    if (!fraction_or_exponent) {
      // Integers are kept as integers by the full parser and only then
      // turned into a double: "-0" reads as 0.
      const auto magnitude = static_cast<std::int64_t>(mantissa);
      return static_cast<double>(negative ? -magnitude : magnitude);
    }
    // Both factors are exact doubles, so the one rounding of the product or
    // quotient gives the correctly rounded value, as the full parser's does.
    if (mantissa < (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
      const auto m = static_cast<double>(mantissa);
      const double v = exponent >= 0 ? m * kPowersOfTen[exponent] : m / kPowersOfTen[-exponent];
      return negative ? -v : v;
    }
  }
  // Long or extreme numbers: the full parser decides.
  try {
    const Json parsed = Json::parse(value.begin, value.end);
    if (!parsed.is_number()) throw Unsupported{};
    return parsed.get<double>();
  } catch (const std::exception&) {
    throw Unsupported{};
  }
}

bool read_bool(Span value) {
  if (value.is("true")) return true;
  if (value.is("false")) return false;
  throw Unsupported{};
}

std::string read_string(Span value) {
  if (value.first() != '"') throw Unsupported{};
  const char* inner_end = value.end - 1;
  for (const char* p = value.begin + 1; p != inner_end; ++p) {
    // A string with an escape or a non-ASCII byte is decoded by the full parser.
    if (!is_plain_char(*p)) return read_json(value).get<std::string>();
  }
  return std::string(value.begin + 1, inner_end);
}

Json read_json(Span value) {
  // The empty object skips the parser entirely.
  if (value.is("{}")) return Json::object();
  try {
    return Json::parse(value.begin, value.end);
  } catch (const std::exception&) {
    throw Unsupported{};
  }
}

}  // namespace penvas::json_scan
