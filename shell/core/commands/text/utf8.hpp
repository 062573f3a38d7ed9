#pragma once

#include <string_view>

namespace markleaf::commands {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing
// above U+10FFFF), the same rule the page's text decoding applies.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes) noexcept;

// `text` without leading and trailing characters that have the Unicode
// White_Space property (not only ASCII blanks: also NBSP, ideographic space…).
// Bytes that are not valid UTF-8 count as non-space and are kept.
[[nodiscard]] std::string_view trim_unicode_space(std::string_view text) noexcept;

}  // namespace markleaf::commands
