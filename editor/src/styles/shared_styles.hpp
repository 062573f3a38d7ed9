#pragma once

// What the style panel shows: per style, the one value all relevant shapes
// share, or "mixed". Styles no relevant shape has are absent.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "styles/next_shape_styles.hpp"
#include "styles/style_values.hpp"

namespace penvas {

enum class SharedKind { shared, mixed };

struct SharedStyle {
  SharedKind kind = SharedKind::shared;
  std::string value;  // empty when mixed

  friend bool operator==(const SharedStyle&, const SharedStyle&) = default;
};

class SharedStyles {
 public:
  // Folds in one shape's value: the first value seen is shared, the first
  // different one makes the style mixed for good.
  void add(style::Property property, std::string_view value);

  [[nodiscard]] const std::optional<SharedStyle>& get(style::Property property) const noexcept {
    return entries_[static_cast<std::size_t>(property)];
  }
  [[nodiscard]] bool empty() const noexcept;

  // {"penvas:color": {"type": "shared", "value": "red"}, "penvas:size": {"type": "mixed"}}
  [[nodiscard]] nlohmann::json to_json() const;

  friend bool operator==(const SharedStyles&, const SharedStyles&) = default;

 private:
  std::array<std::optional<SharedStyle>, style::property_count> entries_{};
};

// One shape's style values, as its type declares them.
struct StyleEntry {
  style::Property property;
  std::string value;
};
using ShapeStyleValues = std::vector<StyleEntry>;

// Reads a shape's styles (its type's style props) out of its props object;
// props that are missing or not strings are skipped.
[[nodiscard]] ShapeStyleValues style_values_of(std::span<const style::StyleProp> style_props,
                                               const nlohmann::json& props);

// Over a selection's leaf shapes (groups already walked into).
[[nodiscard]] SharedStyles shared_styles_of(std::span<const ShapeStyleValues> shapes);

// When nothing is selected and the current tool creates a shape: the styles
// its type has (its style props) with their values for next shapes.
[[nodiscard]] SharedStyles shared_styles_for_next_shape(std::span<const style::StyleProp> style_props,
                                                        const NextShapeStyles& next);

struct SharedOpacity {
  SharedKind kind = SharedKind::shared;
  double value = 1;  // meaningless when mixed

  friend bool operator==(const SharedOpacity&, const SharedOpacity&) = default;
};

// Shared when every selected leaf shape has the same opacity, else mixed;
// without a selection the opacity for next shapes.
[[nodiscard]] SharedOpacity shared_opacity(std::span<const double> selected_opacities,
                                           double next_shape_opacity) noexcept;

}  // namespace penvas
