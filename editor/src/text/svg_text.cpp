/*
 * Writes numbers, CSS pixel lengths, an outline shadow, escaped text and id fragments into strings
 * for SVG output. The number writers all go through the path number format, so SVG attributes and
 * path data print numbers the same way.
 */
#include "text/svg_text.hpp"

#include "geometry/path_text.hpp"

namespace penvas {

void append_svg_number(std::string& out, double value) { append_path_number(out, value); }

void append_css_px(std::string& out, double value) {
  append_svg_number(out, value);
  out += "px";
}

void append_text_outline(std::string& out, double a, std::string_view color) {
  // Eight directions, the four diagonals and then the four axes. With a = 2 the first entry writes
  // "2px 2px 0 " and the colour.
  static constexpr int offsets[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  out += "text-shadow:";
  for (std::size_t i = 0; i < 8; ++i) {
    if (i > 0) out += ", ";
    append_css_px(out, a * offsets[i][0]);
    out += ' ';
    append_css_px(out, a * offsets[i][1]);
    out += " 0 ";
    out += color;
  }
  out += ';';
}

std::string svg_number(double value) {
  std::string out;
  append_path_number(out, value);
  return out;
}

// Works one byte at a time, so the bytes of multibyte UTF-8 characters pass through unchanged.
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

// Works byte-wise, so each byte of a multibyte character becomes its own "_". Different inputs can
// give the same result: "a b" and "a.b" both give "a_b".
std::string svg_id_part(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
    out += ok ? c : '_';
  }
  return out;
}

}  // namespace penvas
