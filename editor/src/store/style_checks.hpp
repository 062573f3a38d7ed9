#pragma once

// The style values that shape props accept, as the record schema checks them:
// the style model's vocabulary, addressed by style id ("penvas:size").

#include "store/validation.hpp"
#include "styles/style_values.hpp"

#include <span>
#include <string_view>

namespace penvas {

[[nodiscard]] Problem check_style_value(std::string_view style_id, std::string_view value);

namespace check {
template <const std::string_view& StyleId>
Problem style(const std::string& value) {
  return check_style_value(StyleId, value);
}
}  // namespace check

namespace style_id {
inline constexpr std::string_view color = "penvas:color";
inline constexpr std::string_view label_color = "penvas:labelColor";
inline constexpr std::string_view fill = "penvas:fill";
inline constexpr std::string_view dash = "penvas:dash";
inline constexpr std::string_view size = "penvas:size";
inline constexpr std::string_view font = "penvas:font";
inline constexpr std::string_view text_align = "penvas:textAlign";
inline constexpr std::string_view horizontal_align = "penvas:horizontalAlign";
inline constexpr std::string_view vertical_align = "penvas:verticalAlign";
inline constexpr std::string_view geo = "penvas:geo";
inline constexpr std::string_view arrow_kind = "penvas:arrowKind";
inline constexpr std::string_view arrowhead_start = "penvas:arrowheadStart";
inline constexpr std::string_view arrowhead_end = "penvas:arrowheadEnd";
inline constexpr std::string_view spline = "penvas:spline";
inline constexpr std::string_view redact = "penvas:redact";
}  // namespace style_id

}  // namespace penvas
