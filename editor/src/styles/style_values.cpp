/*
 * Builds the per-property table of id, default name and allowed names from the enum name arrays.
 * Lookups either index the table by Property or scan it. The same table backs error messages and
 * the search for a shape's prop key.
 */
#include "styles/style_values.hpp"

#include <nlohmann/json.hpp>

namespace penvas::style {
namespace {

struct PropertyInfo {
  std::string_view id;
  std::string_view default_value;
  std::span<const std::string_view> values;
};

// The default is stored by its spelled name, so it always belongs to the property's allowed
// values.
template <Property P>
constexpr PropertyInfo info(std::string_view id, ValueOf<P> default_value) {
  return {id, to_string(default_value), names_of<ValueOf<P>>()};
}

// The rows must follow Property's declaration order, because info_of indexes by the enum value and
// property_from_id casts the row index back into a Property.
constexpr std::array<PropertyInfo, property_count> properties{{
    info<Property::color>("penvas:color", default_color),
    info<Property::label_color>("penvas:labelColor", default_label_color),
    info<Property::fill>("penvas:fill", default_fill),
    info<Property::dash>("penvas:dash", default_dash),
    info<Property::size>("penvas:size", default_size),
    info<Property::font>("penvas:font", default_font),
    info<Property::text_align>("penvas:textAlign", default_text_align),
    info<Property::horizontal_align>("penvas:horizontalAlign", default_horizontal_align),
    info<Property::vertical_align>("penvas:verticalAlign", default_vertical_align),
    info<Property::geo>("penvas:geo", default_geo),
    info<Property::arrow_kind>("penvas:arrowKind", default_arrow_kind),
    info<Property::arrowhead_start>("penvas:arrowheadStart", default_arrowhead_start),
    info<Property::arrowhead_end>("penvas:arrowheadEnd", default_arrowhead_end),
    info<Property::spline>("penvas:spline", default_spline),
    info<Property::redact>("penvas:redact", default_redact),
}};

// Also in declaration order, so walking it visits the same rows that info_of reaches by index.
constexpr std::array<Property, property_count> property_list{
    Property::color,          Property::label_color,    Property::fill,
    Property::dash,           Property::size,           Property::font,
    Property::text_align,     Property::horizontal_align, Property::vertical_align,
    Property::geo,            Property::arrow_kind,     Property::arrowhead_start,
    Property::arrowhead_end,  Property::spline,         Property::redact};

const PropertyInfo& info_of(Property property) noexcept {
  return properties[static_cast<std::size_t>(property)];
}

}  // namespace

std::span<const Property> all_properties() noexcept { return property_list; }

std::string_view id_of(Property property) noexcept { return info_of(property).id; }

// This is a linear, case-sensitive scan, so "penvas:Color" gives nullopt.
std::optional<Property> property_from_id(std::string_view id) noexcept {
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].id == id) return static_cast<Property>(i);
  }
  return std::nullopt;
}

std::string_view default_value(Property property) noexcept {
  return info_of(property).default_value;
}

std::span<const std::string_view> allowed_values(Property property) noexcept {
  return info_of(property).values;
}

// The match must be exact: " red" or "Red" is rejected for color.
bool is_valid_value(Property property, std::string_view value) noexcept {
  for (const auto name : allowed_values(property)) {
    if (name == value) return true;
  }
  return false;
}

// Names are joined in enum order. For spline with got `"x"`, the message is `Expected "cubic" or
// "line", got "x"`.
std::string expected_values_message(Property property, std::string_view got) {
  std::string message = "Expected ";
  bool first = true;
  for (const auto name : allowed_values(property)) {
    if (!first) message += " or ";
    first = false;
    message += '"';
    message += name;
    message += '"';
  }
  message += ", got ";
  message += got;
  return message;
}

std::optional<std::string> check_value(Property property, std::string_view value) {
  if (is_valid_value(property, value)) return std::nullopt;
  // The value is written as a JSON string, so the message shows it quoted with any escapes
  // applied.
  return expected_values_message(property, nlohmann::json(std::string(value)).dump());
}

// The first matching entry wins, and nullopt means the type does not hold that style at all.
std::optional<std::string_view> prop_key_in(std::span<const StyleProp> style_props, Property property) noexcept {
  for (const auto& prop : style_props) {
    if (prop.property == property) return prop.key;
  }
  return std::nullopt;
}

}  // namespace penvas::style
