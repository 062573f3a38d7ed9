#pragma once

// The style values that shape props accept, as the record schema checks them.
// Kept to plain names here so records stay JSON-compatible; the style model
// adds what the names mean (colours, widths, fonts).

#include "store/validation.hpp"

#include <span>
#include <string_view>

namespace penvas {

struct StyleProp {
  std::string_view id;             // e.g. "penvas:color"
  std::string_view default_value;  // e.g. "black"
  std::span<const std::string_view> values;
};

// The style property of `id`, or nullptr.
[[nodiscard]] const StyleProp* find_style_prop(std::string_view id);
[[nodiscard]] Problem check_style_value(std::string_view style_id, std::string_view value);

// A shape prop that holds a style: prop key -> style id.
struct StylePropBinding {
  std::string_view prop;
  std::string_view style_id;
};

// The style props that shapes of `shape_type` declare (empty for frames, images, ...).
[[nodiscard]] std::span<const StylePropBinding> style_props_for(std::string_view shape_type);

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
}  // namespace style_id

}  // namespace penvas
