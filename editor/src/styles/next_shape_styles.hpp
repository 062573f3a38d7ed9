#pragma once

// The styles and opacity the next created shapes get: the instance record's
// `stylesForNextShape` (style id → value; an absent style means its default)
// and `opacityForNextShape` (0 to 1, default 1). Session state only; a new
// editor starts from the defaults.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "styles/style_values.hpp"

namespace penvas {

class NextShapeStyles {
 public:
  // Throws std::invalid_argument naming the operation when `value` is not one
  // of the property's values.
  void set(style::Property property, std::string_view value);
  template <style::Property P>
  void set(style::ValueOf<P> value) {
    values_[index(P)] = std::string(style::to_string(value));
  }
  // Back to the default.
  void reset(style::Property property) noexcept { values_[index(property)].reset(); }

  // The stored value or the property's default.
  [[nodiscard]] std::string_view get(style::Property property) const noexcept;
  template <style::Property P>
  [[nodiscard]] style::ValueOf<P> get() const noexcept {
    // Only valid names are ever stored, so parsing cannot fail.
    return *style::parse<style::ValueOf<P>>(get(P));
  }
  [[nodiscard]] bool is_set(style::Property property) const noexcept {
    return values_[index(property)].has_value();
  }

  [[nodiscard]] double opacity() const noexcept { return opacity_; }
  // Throws std::invalid_argument unless 0 <= opacity <= 1.
  void set_opacity(double opacity);

  // {"penvas:color": "orange", ...}: only the styles that were set.
  [[nodiscard]] nlohmann::json styles_to_json() const;
  // Reads `stylesForNextShape`; throws std::invalid_argument on an unknown
  // style id or a value the style does not allow.
  [[nodiscard]] static NextShapeStyles from_json(const nlohmann::json& styles, double opacity);

  friend bool operator==(const NextShapeStyles&, const NextShapeStyles&) = default;

 private:
  static std::size_t index(style::Property property) noexcept {
    return static_cast<std::size_t>(property);
  }
  std::array<std::optional<std::string>, style::property_count> values_{};
  double opacity_ = 1;
};

}  // namespace penvas
