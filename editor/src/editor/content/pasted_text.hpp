#pragma once

// Text as it arrives from other programs, made fit for a text shape.

#include <string>
#include <string_view>

namespace penvas {

// Tabs become two spaces; leading blank lines, the indentation every
// non-blank line shares, the blanks ending each line and the line breaks
// ending the text go. Carriage returns count as line breaks.
[[nodiscard]] std::string clean_pasted_text(std::string_view text);

// Whether the UTF-8 text holds a letter of a right-to-left script (Hebrew,
// Arabic, Syriac, Thaana, N'Ko and their presentation forms).
[[nodiscard]] bool has_right_to_left_script(std::string_view text);

}  // namespace penvas
