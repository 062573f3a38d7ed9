/*
 * Reduces the styles of several shapes to one entry per style property: either shared with a
 * value, or mixed. style_values_of pulls a shape's style strings out of its props.
 * shared_styles_of folds a whole selection through SharedStyles::add. shared_styles_for_next_shape
 * folds in next-shape values instead. Opacity is reduced separately by exact comparison.
 */
#include "styles/shared_styles.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace penvas {

// Tracing the color property: adding "red" makes it shared red, and adding "red" again keeps it
// shared. Adding "blue" then makes it mixed, and a later "red" leaves it mixed, because only
// shared entries are compared.
void SharedStyles::add(style::Property property, std::string_view value) {
  auto& entry = entries_[static_cast<std::size_t>(property)];
  if (!entry) {
    entry = SharedStyle{SharedKind::shared, std::string(value)};
  } else if (entry->kind == SharedKind::shared && entry->value != value) {
    // A mixed entry's value is cleared, so equality between SharedStyles ignores which values
    // caused the mix.
    entry = SharedStyle{SharedKind::mixed, {}};
  }
}

bool SharedStyles::empty() const noexcept {
  return std::none_of(entries_.begin(), entries_.end(),
                      [](const auto& entry) { return entry.has_value(); });
}

nlohmann::json SharedStyles::to_json() const {
  auto json = nlohmann::json::object();
  for (const auto property : style::all_properties()) {
    const auto& entry = get(property);
    if (!entry) continue;
    auto& out = json[std::string(style::id_of(property))];
    if (entry->kind == SharedKind::mixed) {
      out = {{"type", "mixed"}};
    } else {
      out = {{"type", "shared"}, {"value", entry->value}};
    }
  }
  return json;
}

ShapeStyleValues style_values_of(std::span<const style::StyleProp> style_props, const nlohmann::json& props) {
  ShapeStyleValues values;
  // Non-object props yield no values rather than throwing.
  if (!props.is_object()) return values;
  for (const auto& prop : style_props) {
    const auto it = props.find(prop.key);
    if (it == props.end() || !it->is_string()) continue;
    values.push_back({prop.property, it->get<std::string>()});
  }
  return values;
}

SharedStyles shared_styles_of(std::span<const ShapeStyleValues> shapes) {
  SharedStyles shared;
  for (const auto& shape : shapes) {
    for (const auto& entry : shape) shared.add(entry.property, entry.value);
  }
  return shared;
}

SharedStyles shared_styles_for_next_shape(std::span<const style::StyleProp> style_props,
                                          const NextShapeStyles& next) {
  SharedStyles shared;
  for (const auto& prop : style_props) {
    // get substitutes defaults, so every listed property gets a shared entry even when nothing was
    // set.
    shared.add(prop.property, next.get(prop.property));
  }
  return shared;
}

SharedOpacity shared_opacity(std::span<const double> selected_opacities,
                             double next_shape_opacity) noexcept {
  // With nothing selected, the opacity for next shapes is reported as shared.
  if (selected_opacities.empty()) return {SharedKind::shared, next_shape_opacity};
  const double first = selected_opacities.front();
  // The comparison is exact, so 0.5 and 0.5000001 count as mixed.
  const bool all_same = std::all_of(selected_opacities.begin(), selected_opacities.end(),
                                    [first](double opacity) { return opacity == first; });
  return all_same ? SharedOpacity{SharedKind::shared, first} : SharedOpacity{SharedKind::mixed, 0};
}

}  // namespace penvas
