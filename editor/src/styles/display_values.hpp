#pragma once

// Display values: the concrete drawing values of one shape (stroke colour and
// width, fill, font...) computed from its style names for a theme and colour
// mode. Each shape type supplies default values; a configuration may add a
// custom function whose keys win, which is how the page thickens freehand
// strokes. Everything that draws or hit-tests a shape reads these values, so
// an override changes the canvas, exports and hit areas alike.

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "styles/color_lookup.hpp"
#include "styles/palette.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

namespace penvas {

namespace display_key {
inline constexpr std::string_view stroke_color = "strokeColor";
inline constexpr std::string_view stroke_width = "strokeWidth";
inline constexpr std::string_view fill_color = "fillColor";
inline constexpr std::string_view pattern_fill_fallback_color = "patternFillFallbackColor";
inline constexpr std::string_view color = "color";
inline constexpr std::string_view font_family = "fontFamily";
inline constexpr std::string_view font_size = "fontSize";
inline constexpr std::string_view line_height = "lineHeight";
inline constexpr std::string_view font_weight = "fontWeight";
inline constexpr std::string_view font_style = "fontStyle";
inline constexpr std::string_view font_variant = "fontVariant";
}  // namespace display_key

using DisplayValue = std::variant<double, std::string, bool>;

// A record of drawing values by key (the keys above, or a shape type's own).
class DisplayValues {
 public:
  DisplayValues() = default;
  DisplayValues(std::initializer_list<std::pair<std::string_view, DisplayValue>> values);

  DisplayValues& set(std::string_view key, DisplayValue value);
  [[nodiscard]] bool has(std::string_view key) const noexcept;
  [[nodiscard]] bool empty() const noexcept { return values_.empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return values_.size(); }
  // nullopt when missing or of another type.
  [[nodiscard]] std::optional<double> number(std::string_view key) const noexcept;
  [[nodiscard]] std::optional<std::string_view> text(std::string_view key) const noexcept;
  [[nodiscard]] std::optional<bool> flag(std::string_view key) const noexcept;
  [[nodiscard]] double number_or(std::string_view key, double fallback) const noexcept;

  // Adds every key of `custom`, replacing values already present.
  void merge(const DisplayValues& custom);
  [[nodiscard]] DisplayValues merged_with(const DisplayValues& custom) const;

  [[nodiscard]] nlohmann::json to_json() const;

  friend bool operator==(const DisplayValues&, const DisplayValues&) = default;

 private:
  std::map<std::string, DisplayValue, std::less<>> values_;
};

struct DisplayContext {
  const Theme& theme;
  ColorMode color_mode;

  [[nodiscard]] const Palette& palette() const noexcept { return theme.palette(color_mode); }
};

// The standard values of anything drawn with a stroke (draw, line, arrow, geo):
// strokeColor, strokeWidth, fillColor, patternFillFallbackColor.
[[nodiscard]] DisplayValues stroke_display_values(const DisplayContext& context,
                                                  std::string_view color_name, style::Fill fill,
                                                  style::Size size);
// The standard values of a text run: color, fontFamily, fontSize, lineHeight,
// fontWeight, fontStyle, fontVariant.
[[nodiscard]] DisplayValues text_display_values(const DisplayContext& context,
                                                std::string_view color_name, style::Font font,
                                                double font_size);

// A shape type's pair of functions. `get_custom` may be empty.
template <typename Shape>
struct DisplayValueHooks {
  using Fn = std::function<DisplayValues(const Shape&, const DisplayContext&)>;
  Fn get_default;
  Fn get_custom;

  [[nodiscard]] DisplayValues compute(const Shape& shape, const DisplayContext& context) const {
    DisplayValues values = get_default ? get_default(shape, context) : DisplayValues{};
    if (get_custom) values.merge(get_custom(shape, context));
    return values;
  }
};

// Stroke widths by size name, for overriding a type's standard widths; a size
// without a width keeps the standard one.
using StrokeWidthTable = std::array<std::optional<double>, 4>;  // indexed by style::Size

// {strokeWidth: the table's width} for a known size that has one, else nothing.
[[nodiscard]] DisplayValues stroke_width_override(const StrokeWidthTable& table,
                                                  std::string_view size_name);
// Reads {"s": 2, "m": 7, ...}. Keys that are not size names are ignored;
// a width that is not a finite positive number makes the whole table invalid.
[[nodiscard]] std::optional<StrokeWidthTable> stroke_width_table_from_json(
    const nlohmann::json& json);

// A ready `get_custom` for types whose size prop `size_of(shape)` answers.
template <typename Shape, typename SizeOf>
[[nodiscard]] typename DisplayValueHooks<Shape>::Fn stroke_width_override_hook(
    StrokeWidthTable table, SizeOf size_of) {
  return [table, size_of](const Shape& shape, const DisplayContext&) {
    return stroke_width_override(table, size_of(shape));
  };
}

// Remembers each shape's values until its record, the theme or the colour
// mode changes. Shape must be equality comparable; the cache keeps a copy.
template <typename Shape>
class DisplayValuesCache {
 public:
  // Valid until the next call on this cache.
  [[nodiscard]] const DisplayValues& get(const std::string& id, const Shape& shape,
                                         const DisplayContext& context,
                                         const DisplayValueHooks<Shape>& hooks) {
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.theme == &context.theme &&
        it->second.color_mode == context.color_mode && it->second.shape == shape) {
      return it->second.values;
    }
    Entry entry{shape, &context.theme, context.color_mode, hooks.compute(shape, context)};
    auto [slot, inserted] = entries_.insert_or_assign(id, std::move(entry));
    (void)inserted;
    return slot->second.values;
  }
  void forget(const std::string& id) { entries_.erase(id); }
  void clear() noexcept { entries_.clear(); }

 private:
  struct Entry {
    Shape shape;
    const Theme* theme;
    ColorMode color_mode;
    DisplayValues values;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace penvas
