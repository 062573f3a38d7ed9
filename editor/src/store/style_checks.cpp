/*
 * Checks a style value by style id: an unknown id yields "Unknown style <id>", and a known one
 * defers to its property's own check.
 */
#include "store/style_checks.hpp"

#include <string>

namespace penvas {

Problem check_style_value(std::string_view style_id, std::string_view value) {
  const auto property = style::property_from_id(style_id);
  if (!property) return "Unknown style " + std::string(style_id);
  return style::check_value(*property, value);
}

}  // namespace penvas
