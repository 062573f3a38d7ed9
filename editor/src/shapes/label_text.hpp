#pragma once

#include "store/records.hpp"
#include "text/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace penvas {

// Whether a shape's label has something besides white space.
[[nodiscard]] inline bool has_label_text(const RichText& text) {
  const std::string plain = rich_text_to_plain_text(text.value);
  return std::any_of(plain.begin(), plain.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace penvas
