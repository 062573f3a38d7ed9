/*
 * Implements the keyed record of display values and the helpers that fill it. Standard stroke and
 * text values are computed from the theme, palette and style names. Stroke-width tables read from
 * JSON give per-size values; merged over the defaults, they replace only strokeWidth.
 */
#include "styles/display_values.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace penvas {

DisplayValues::DisplayValues(
    std::initializer_list<std::pair<std::string_view, DisplayValue>> values) {
  // Pairs are set in order, so a repeated key keeps its last value.
  for (const auto& [key, value] : values) set(key, value);
}

DisplayValues& DisplayValues::set(std::string_view key, DisplayValue value) {
  values_.insert_or_assign(std::string(key), std::move(value));
  return *this;
}

bool DisplayValues::has(std::string_view key) const noexcept {
  return values_.find(key) != values_.end();
}

std::optional<double> DisplayValues::number(std::string_view key) const noexcept {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // A key that holds another type answers nullopt, as if it were missing: a strokeWidth stored as
  // a string gives no number.
  if (const auto* v = std::get_if<double>(&it->second)) return *v;
  return std::nullopt;
}

std::optional<std::string_view> DisplayValues::text(std::string_view key) const noexcept {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The view points into the stored string and stays valid only until that key is set again or the
  // object is changed.
  if (const auto* v = std::get_if<std::string>(&it->second)) return std::string_view(*v);
  return std::nullopt;
}

std::optional<bool> DisplayValues::flag(std::string_view key) const noexcept {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* v = std::get_if<bool>(&it->second)) return *v;
  return std::nullopt;
}

double DisplayValues::number_or(std::string_view key, double fallback) const noexcept {
  return number(key).value_or(fallback);
}

void DisplayValues::merge(const DisplayValues& custom) {
  // Keys from custom replace existing ones; keys found only in this object are kept.
  for (const auto& [key, value] : custom.values_) values_.insert_or_assign(key, value);
}

DisplayValues DisplayValues::merged_with(const DisplayValues& custom) const {
  DisplayValues merged = *this;
  merged.merge(custom);
  return merged;
}

nlohmann::json DisplayValues::to_json() const {
  auto json = nlohmann::json::object();
  for (const auto& entry : values_) {
    // Each alternative goes to JSON as its own type: number, string or boolean.
    std::visit([&json, &entry](const auto& v) { json[entry.first] = v; }, entry.second);
  }
  return json;
}

DisplayValues stroke_display_values(const DisplayContext& context, std::string_view color_name,
                                    style::Fill fill, style::Size size) {
  const Palette& palette = context.palette();
  // The palette views are copied into owned strings, because they may point into color_name.
  return {
      {display_key::stroke_color, std::string(stroke_color(palette, color_name))},
      {display_key::stroke_width, stroke_width(context.theme, size)},
      {display_key::fill_color, std::string(fill_color(palette, fill, color_name))},
      {display_key::pattern_fill_fallback_color,
       std::string(pattern_fill_fallback_color(palette, color_name))},
  };
}

DisplayValues text_display_values(const DisplayContext& context, std::string_view color_name,
                                  style::Font font, double font_size) {
  const FontFamily& family = context.theme.font(font);
  return {
      {display_key::color,
       std::string(lookup_color(context.palette(), color_name, ColorVariant::solid))},
      {display_key::font_family, context.theme.css_font_family(font)},
      {display_key::font_size, font_size},
      {display_key::line_height, context.theme.line_height},
      {display_key::font_weight, std::string(family.normal.weight)},
      {display_key::font_style, std::string("normal")},
      {display_key::font_variant, std::string("normal")},
  };
}

DisplayValues stroke_width_override(const StrokeWidthTable& table, std::string_view size_name) {
  const auto size = style::parse<style::Size>(size_name);
  // An unknown size name, or a size with no width, gives empty values, so merging them leaves the
  // default strokeWidth. For example, table {m: 7} gives {strokeWidth: 7} for "m" and nothing for
  // "s".
  if (!size) return {};
  const auto& width = table[static_cast<std::size_t>(*size)];
  if (!width) return {};
  return {{display_key::stroke_width, *width}};
}

std::optional<StrokeWidthTable> stroke_width_table_from_json(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  StrokeWidthTable table{};
  for (const auto& [key, value] : json.items()) {
    const auto size = style::parse<style::Size>(key);
    // Keys that are not size names are skipped before their value is looked at, so {"foo": "x"} is
    // accepted. Either {"s": 0} or {"s": "2"} makes the whole table invalid.
    if (!size) continue;
    if (!value.is_number()) return std::nullopt;
    const double width = value.get<double>();
    if (!std::isfinite(width) || width <= 0) return std::nullopt;
    table[static_cast<std::size_t>(*size)] = width;
  }
  return table;
}

}  // namespace penvas
