/*
 * Validates UTF-8 and trims Unicode white space on top of one decoder, decode_at, which reads one
 * character at a byte index. It rejects truncated sequences, bad continuation bytes, overlong
 * forms, surrogates and values above U+10FFFF. is_valid_utf8 stops at the first rejection, while
 * trim_unicode_space uses the decoder to skip leading spaces and to find where the last non-space
 * character ends.
 */
#include "commands/text/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace markleaf::commands {
namespace {

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

[[nodiscard]] std::uint8_t byte_at(std::string_view text, std::size_t index) noexcept {
  return static_cast<std::uint8_t>(text[index]);
}

// Decodes the character starting at `index`, or nothing when the bytes there
// are not well-formed UTF-8.
[[nodiscard]] std::optional<Decoded> decode_at(std::string_view text, std::size_t index) noexcept {
  const std::uint8_t lead = byte_at(text, index);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // The lead byte's high bits pick the length: 110xxxxx means two bytes, 1110xxxx three and
  // 11110xxx four; a stray continuation byte (10xxxxxx) or 0xF8 and above falls to the else and
  // fails.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (index + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = byte_at(text, index + k);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  // Example: C0 80 decodes to 0, which is below the two-byte minimum 0x80, so the overlong form is
  // refused.
  if (code_point < minimum || code_point > 0x10FFFF) return std::nullopt;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return std::nullopt;
  return Decoded{code_point, length};
}

[[nodiscard]] constexpr bool is_white_space(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  for (std::size_t index = 0; index < bytes.size();) {
    const auto decoded = decode_at(bytes, index);
    if (!decoded) return false;
    index += decoded->length;
  }
  return true;
}

std::string_view trim_unicode_space(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto decoded = decode_at(text, begin);
    if (!decoded || !is_white_space(decoded->code_point)) break;
    begin += decoded->length;
  }
  // Walk forward from `begin` remembering where the last non-space character
  // ends; trailing continuation bytes make a backward walk error-prone.
  std::size_t end = begin;
  for (std::size_t index = begin; index < text.size();) {
    const auto decoded = decode_at(text, index);
    // An undecodable byte counts as one non-space character, so it is kept and the walk moves on
    // by a single byte.
    const std::size_t length = decoded ? decoded->length : 1;
    if (!decoded || !is_white_space(decoded->code_point)) end = index + length;
    index += length;
  }
  return text.substr(begin, end - begin);
}

}  // namespace markleaf::commands
