#pragma once

// Small writers shared by the shape utils' SVG output: numbers in the short
// form paths use, and text escaped for markup and attribute values.

#include <string>
#include <string_view>

namespace penvas {

// `value` rounded to 4 decimals in its shortest form ("12.5", "3").
[[nodiscard]] std::string svg_number(double value);
void append_svg_number(std::string& out, double value);
// The number followed by "px", for inline CSS.
void append_css_px(std::string& out, double value);

// A `text-shadow` declaration of eight shadows `a` apart in `color` round
// every glyph: a thin outline that keeps text readable over strokes and
// screenshots.
void append_text_outline(std::string& out, double a, std::string_view color);

// Escapes &, <, >, " and ' so the text is safe in element content and in
// double- or single-quoted attribute values.
void append_escaped(std::string& out, std::string_view text);
[[nodiscard]] std::string escaped(std::string_view text);

// Characters safe in an SVG id, others replaced with "_".
[[nodiscard]] std::string svg_id_part(std::string_view text);

}  // namespace penvas
