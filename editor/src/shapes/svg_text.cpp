/*
 * Formats numbers and text for SVG markup. Numbers use the path-number formatter. Text is
 * XML-escaped, and ID fragments are cut down to ASCII letters, digits, hyphens and underscores.
 */
#include "shapes/svg_text.hpp"

#include "geometry/path_text.hpp"

namespace penvas {

void append_svg_number(std::string& out, double value) { append_path_number(out, value); }

std::string svg_number(double value) {
  std::string out;
  append_path_number(out, value);
  return out;
}

// Replaces the five XML-special characters with entities, so the result fits element content and
// either kind of quoted attribute value; every other byte is copied unchanged.
void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

std::string svg_id_part(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
    // Each byte not allowed becomes exactly one '_', so the output has the input's length: "a b.c"
    // gives "a_b_c", and a two-byte UTF-8 character gives "__".
    out += ok ? c : '_';
  }
  return out;
}

}  // namespace penvas
