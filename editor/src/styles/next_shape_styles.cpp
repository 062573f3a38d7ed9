/*
 * Holds the style names and opacity that newly created shapes take. Each style slot is either
 * empty, meaning the default, or holds a name that has already passed the style table's check. set
 * and from_json validate their input, while the typed set template stores names straight from the
 * enum. get fills empty slots with defaults. styles_to_json writes out only the slots that were
 * set.
 */
#include "styles/next_shape_styles.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace penvas {

// Validation runs before the store, so a rejected value leaves the old one in place. For example,
// set(size, "huge") throws `setStyleForNextShapes: penvas:size: Expected "s" or "m" or "l" or
// "xl", got "huge"`.
void NextShapeStyles::set(style::Property property, std::string_view value) {
  if (auto problem = style::check_value(property, value)) {
    throw std::invalid_argument("setStyleForNextShapes: " + std::string(style::id_of(property)) +
                                ": " + *problem);
  }
  // An owned string is kept, so the caller's view does not need to outlive this call.
  values_[index(property)] = std::string(value);
}

std::string_view NextShapeStyles::get(style::Property property) const noexcept {
  const auto& value = values_[index(property)];
  // An empty slot answers the table default, so get never returns an empty view for a valid
  // property.
  return value ? std::string_view(*value) : style::default_value(property);
}

void NextShapeStyles::set_opacity(double opacity) {
  // Written so that NaN fails too.
  if (!(opacity >= 0 && opacity <= 1)) {
    throw std::invalid_argument("setOpacityForNextShapes: Expected a number between 0 and 1, got " +
                                nlohmann::json(opacity).dump());
  }
  opacity_ = opacity;
}

// A style that was set to its default value still appears here; only reset removes it.
nlohmann::json NextShapeStyles::styles_to_json() const {
  auto json = nlohmann::json::object();
  for (const auto property : style::all_properties()) {
    if (const auto& value = values_[index(property)]) json[std::string(style::id_of(property))] = *value;
  }
  return json;
}

NextShapeStyles NextShapeStyles::from_json(const nlohmann::json& styles, double opacity) {
  if (!styles.is_object()) {
    throw std::invalid_argument("stylesForNextShape: Expected object, got " + styles.dump());
  }
  // The result starts with every slot empty and opacity 1, so any style absent from `styles` falls
  // back to its default.
  NextShapeStyles result;
  for (const auto& [id, value] : styles.items()) {
    const auto property = style::property_from_id(id);
    if (!property) throw std::invalid_argument("stylesForNextShape: Unknown style " + id);
    if (!value.is_string()) {
      throw std::invalid_argument("stylesForNextShape." + id + ": " +
                                  style::expected_values_message(*property, value.dump()));
    }
    // set validates again, so a string that is not an allowed name throws before it is stored.
    result.set(*property, value.get<std::string>());
  }
  // Opacity is checked last, so an out-of-range opacity throws even when every style is valid.
  result.set_opacity(opacity);
  return result;
}

}  // namespace penvas
