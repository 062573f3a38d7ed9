#pragma once

// The style vocabulary shared by every shape: each style is a small set of
// names ("orange", "xl"), never a colour or a number. The theme turns names
// into drawing values; records keep the names.
//
// Everything here is a constexpr table, so record validators, the style panel
// and the theme all agree on the exact spelling of every value.

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace penvas::style {

enum class Color {
  black, grey, light_violet, violet, blue, light_blue, yellow,
  orange, green, light_green, light_red, red, white,
};
enum class Fill { none, semi, solid, pattern, fill, lined_fill };
enum class Dash { draw, solid, dashed, dotted, none };
enum class Size { s, m, l, xl };
enum class Font { draw, sans, serif, mono };
enum class TextAlign { start, middle, end };
enum class HorizontalAlign { start, middle, end, start_legacy, end_legacy, middle_legacy };
enum class VerticalAlign { start, middle, end };
enum class Geo {
  cloud, rectangle, ellipse, triangle, diamond, pentagon, hexagon, octagon, star,
  rhombus, rhombus_2, oval, trapezoid, arrow_right, arrow_left, arrow_up, arrow_down,
  x_box, check_box, heart,
};
enum class ArrowKind { arc, elbow };
enum class Arrowhead { arrow, triangle, square, dot, pipe, diamond, inverted, bar, none };
enum class Spline { cubic, line };
// How a redaction hides what lies beneath it.
enum class Redact { pixelate, blur, solid };

// The spelled names of each enum, in declaration order.
template <typename E>
struct EnumNames;

template <> struct EnumNames<Color> {
  static constexpr std::array<std::string_view, 13> names{
      "black", "grey", "light-violet", "violet", "blue", "light-blue", "yellow",
      "orange", "green", "light-green", "light-red", "red", "white"};
};
template <> struct EnumNames<Fill> {
  static constexpr std::array<std::string_view, 6> names{"none", "semi", "solid",
                                                         "pattern", "fill", "lined-fill"};
};
template <> struct EnumNames<Dash> {
  static constexpr std::array<std::string_view, 5> names{"draw", "solid", "dashed", "dotted",
                                                         "none"};
};
template <> struct EnumNames<Size> {
  static constexpr std::array<std::string_view, 4> names{"s", "m", "l", "xl"};
};
template <> struct EnumNames<Font> {
  static constexpr std::array<std::string_view, 4> names{"draw", "sans", "serif", "mono"};
};
template <> struct EnumNames<TextAlign> {
  static constexpr std::array<std::string_view, 3> names{"start", "middle", "end"};
};
template <> struct EnumNames<HorizontalAlign> {
  static constexpr std::array<std::string_view, 6> names{
      "start", "middle", "end", "start-legacy", "end-legacy", "middle-legacy"};
};
template <> struct EnumNames<VerticalAlign> {
  static constexpr std::array<std::string_view, 3> names{"start", "middle", "end"};
};
template <> struct EnumNames<Geo> {
  static constexpr std::array<std::string_view, 20> names{
      "cloud",       "rectangle",  "ellipse",  "triangle", "diamond",   "pentagon",  "hexagon",
      "octagon",     "star",       "rhombus",  "rhombus-2", "oval",     "trapezoid", "arrow-right",
      "arrow-left",  "arrow-up",   "arrow-down", "x-box",  "check-box", "heart"};
};
template <> struct EnumNames<ArrowKind> {
  static constexpr std::array<std::string_view, 2> names{"arc", "elbow"};
};
template <> struct EnumNames<Arrowhead> {
  static constexpr std::array<std::string_view, 9> names{
      "arrow", "triangle", "square", "dot", "pipe", "diamond", "inverted", "bar", "none"};
};
template <> struct EnumNames<Spline> {
  static constexpr std::array<std::string_view, 2> names{"cubic", "line"};
};
template <> struct EnumNames<Redact> {
  static constexpr std::array<std::string_view, 3> names{"pixelate", "blur", "solid"};
};

template <typename E>
concept StyleEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <StyleEnum E>
[[nodiscard]] constexpr std::span<const std::string_view> names_of() noexcept {
  return EnumNames<E>::names;
}

template <StyleEnum E>
[[nodiscard]] constexpr std::string_view to_string(E value) noexcept {
  return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// nullopt for anything that is not exactly one of the names.
template <StyleEnum E>
[[nodiscard]] constexpr std::optional<E> parse(std::string_view name) noexcept {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

// The style properties a shape prop can hold. One id each ("penvas:color").
enum class Property {
  color, label_color, fill, dash, size, font, text_align, horizontal_align,
  vertical_align, geo, arrow_kind, arrowhead_start, arrowhead_end, spline, redact,
};
inline constexpr std::size_t property_count = 15;

// The value type each property holds, e.g. ValueOf<Property::label_color> is Color.
template <Property P> struct PropertyTraits;
template <> struct PropertyTraits<Property::color> { using type = Color; };
template <> struct PropertyTraits<Property::label_color> { using type = Color; };
template <> struct PropertyTraits<Property::fill> { using type = Fill; };
template <> struct PropertyTraits<Property::dash> { using type = Dash; };
template <> struct PropertyTraits<Property::size> { using type = Size; };
template <> struct PropertyTraits<Property::font> { using type = Font; };
template <> struct PropertyTraits<Property::text_align> { using type = TextAlign; };
template <> struct PropertyTraits<Property::horizontal_align> { using type = HorizontalAlign; };
template <> struct PropertyTraits<Property::vertical_align> { using type = VerticalAlign; };
template <> struct PropertyTraits<Property::geo> { using type = Geo; };
template <> struct PropertyTraits<Property::arrow_kind> { using type = ArrowKind; };
template <> struct PropertyTraits<Property::arrowhead_start> { using type = Arrowhead; };
template <> struct PropertyTraits<Property::arrowhead_end> { using type = Arrowhead; };
template <> struct PropertyTraits<Property::spline> { using type = Spline; };
template <> struct PropertyTraits<Property::redact> { using type = Redact; };
template <Property P>
using ValueOf = typename PropertyTraits<P>::type;

// Typed defaults, for building records without going through strings.
inline constexpr Color default_color = Color::black;
inline constexpr Color default_label_color = Color::black;
inline constexpr Fill default_fill = Fill::none;
inline constexpr Dash default_dash = Dash::draw;
inline constexpr Size default_size = Size::m;
inline constexpr Font default_font = Font::draw;
inline constexpr TextAlign default_text_align = TextAlign::start;
inline constexpr HorizontalAlign default_horizontal_align = HorizontalAlign::middle;
inline constexpr VerticalAlign default_vertical_align = VerticalAlign::middle;
inline constexpr Geo default_geo = Geo::rectangle;
inline constexpr ArrowKind default_arrow_kind = ArrowKind::arc;
inline constexpr Arrowhead default_arrowhead_start = Arrowhead::none;
inline constexpr Arrowhead default_arrowhead_end = Arrowhead::arrow;
inline constexpr Spline default_spline = Spline::line;
inline constexpr Redact default_redact = Redact::pixelate;

// Every property in declaration order, for walking all of them.
[[nodiscard]] std::span<const Property> all_properties() noexcept;

// "penvas:color", "penvas:labelColor", ...
[[nodiscard]] std::string_view id_of(Property property) noexcept;
[[nodiscard]] std::optional<Property> property_from_id(std::string_view id) noexcept;

[[nodiscard]] std::string_view default_value(Property property) noexcept;
[[nodiscard]] std::span<const std::string_view> allowed_values(Property property) noexcept;
[[nodiscard]] bool is_valid_value(Property property, std::string_view value) noexcept;

// For record validators. `got` is the offending value already written the way
// the error should show it (a JSON string with its quotes, a number, ...).
// Answers nullopt when `value` is allowed, else the message without the
// "At <path>: " lead-in, e.g.  Expected "s" or "m" or "l" or "xl", got "huge".
[[nodiscard]] std::string expected_values_message(Property property, std::string_view got);
[[nodiscard]] std::optional<std::string> check_value(Property property, std::string_view value);

// A shape prop that holds a style (a geo shape's `align` holds
// penvas:horizontalAlign, an arrow's `kind` penvas:arrowKind). Each shape
// type's util lists its own.
struct StyleProp {
  std::string_view key;
  Property property;
};
// The prop key under which a type with these style props holds `property`.
[[nodiscard]] std::optional<std::string_view> prop_key_in(std::span<const StyleProp> style_props,
                                                          Property property) noexcept;

}  // namespace penvas::style
