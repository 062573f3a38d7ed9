/*
 * Prepares raw pasted text for a text shape and scans UTF-8 text for right-to-left letters.
 * Cleaning splits the text into lines, trims the blanks that end each line, and drops the empty
 * lines at both ends. It then strips the indentation shared by all non-blank lines and joins the
 * lines with '\n'. The scan decodes one code point at a time and checks each against fixed ranges.
 */
#include "editor/content/pasted_text.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace penvas {

namespace {

bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool is_blank(std::string_view line) { return std::all_of(line.begin(), line.end(), is_blank_char); }

// There is always at least one line, and a text ending in a break gets an empty last line.
// Example: "a\r\nb" gives ["a", "b"], while "a\n\rb" gives ["a", "", "b"], because only CR
// followed by LF is merged.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (c == '\t') {
      lines.back() += "  ";
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The next code point of the UTF-8 text from `i` (advanced past it); broken
// sequences give U+FFFD one byte at a time.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  // Length 0 marks a continuation byte or an invalid lead, and a sequence that would run past the
  // end is also refused below.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead keeps its payload bits: 0x7F >> 2 = 0x1F keeps 5 bits for two bytes, 0x0F keeps 4 for
  // three, and 0x07 keeps 3 for four.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    // A bad continuation byte advances only one byte, so the bytes after it are read again as
    // leads.
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

}  // namespace

std::string clean_pasted_text(std::string_view text) {
  std::vector<std::string> lines = lines_of(text);
  for (auto& line : lines) {
    while (!line.empty() && is_blank_char(line.back())) line.pop_back();
  }
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  // After trimming, every remaining line that is not empty holds a non-blank character. The
  // minimum leading-blank count among them is removed from each. Example: "    a" and "  b" give
  // indent 2, so the result is "  a\nb".
  std::size_t indent = std::numeric_limits<std::size_t>::max();
  for (const auto& line : lines) {
    if (is_blank(line)) continue;
    indent = std::min(indent, static_cast<std::size_t>(std::find_if_not(line.begin(), line.end(), is_blank_char) - line.begin()));
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    // Empty inner lines stay empty, which keeps paragraph breaks.
    if (!lines[i].empty()) out.append(lines[i], std::min(indent, lines[i].size()));
  }
  return out;
}

bool has_right_to_left_script(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = next_code_point(text, i);
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) return true;
  }
  return false;
}

}  // namespace penvas
