/*
 * Writes JSON text by appending to a caller's string. Strings are escaped with bulk copies of the
 * bytes that need no escape. Finite numbers go through the JSON library's own formatter.
 * append_json walks a tree recursively, writing brackets and commas itself and handing each leaf
 * to the matching append function.
 */
#include "store/json_text.hpp"

#include <array>
#include <cmath>

namespace penvas::json_text {

void append_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Start of the pending run of bytes that need no escape; the run is copied in one append when an
  // escape or the end is reached. For a"b the run a is copied, then \" is written and run becomes
  // 2, and the final append copies b.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes of 0x80 and above pass through unchanged, so UTF-8 sequences are copied as they are.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.substr(run));
  out += '"';
}

void append_number(std::string& out, double value) {
  // Records never hold non-finite numbers (validation refuses them); the
  // JSON library writes null for them, and so do we.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> buffer{};
  char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), end);
}

void append_json(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto member = value.begin(); member != value.end(); ++member) {
        if (!first) out += ',';
        first = false;
        append_key(out, member.key());
        append_json(out, member.value());
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        append_json(out, element);
      }
      out += ']';
      return;
    }
    case Json::value_t::string: append_string(out, value.get_ref<const std::string&>()); return;
    case Json::value_t::number_float: append_number(out, value.get<double>()); return;
    case Json::value_t::boolean: append_bool(out, value.get<bool>()); return;
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; return;
    default: out += value.dump(); return;  // integers and binary: short, the library's own form
  }
}

std::string to_text(const Json& value) {
  std::string out;
  append_json(out, value);
  return out;
}

}  // namespace penvas::json_text
