/*
 * Checks how shape styles become display values. DisplayValueHooks combines a required get_default
 * with an optional get_custom whose entries are merged over the defaults. Stroke and text values
 * depend on the theme and the light or dark mode. A per-size stroke-width table can override only
 * the width, and it can be read from JSON. DisplayValuesCache keeps one result per shape ID and
 * recomputes it only when the shape or the mode changes.
 */
#include "styles/display_values.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace penvas {
namespace {

using style::Fill;
using style::Size;

// A stand-in for a freehand shape record: the styles the hooks read.
struct FakeDrawShape {
  // The defaults give a black unfilled stroke of size "m". The defaulted equality below compares
  // all three fields.
  std::string color = "black";
  Fill fill = Fill::none;
  std::string size = "m";
  friend bool operator==(const FakeDrawShape&, const FakeDrawShape&) = default;
};

// Standard stroke values for a fake shape. The counter, when given, records how often the default
// hook actually runs, which the cache test reads. The size string must parse as a Size, because
// the parse result is dereferenced.
DisplayValueHooks<FakeDrawShape> standard_draw_hooks(int* default_calls = nullptr) {
  DisplayValueHooks<FakeDrawShape> hooks;
  hooks.get_default = [default_calls](const FakeDrawShape& shape, const DisplayContext& context) {
    if (default_calls) ++*default_calls;
    return stroke_display_values(context, shape.color, shape.fill,
                                 *style::parse<Size>(shape.size));
  };
  return hooks;
}

// The widths the annotator page gives freehand strokes.
const StrokeWidthTable page_widths{2.0, 7.0, 10.0, 20.0};

TEST(StyleDisplayValues, StandardStrokeValuesFollowThemeAndMode) {
  const auto hooks = standard_draw_hooks();
  const FakeDrawShape shape{"orange", Fill::solid, "xl"};
  // Size "xl" maps to a standard stroke width of 10. The fill colour also serves as the
  // pattern-fill fallback.
  const auto light = hooks.compute(shape, {default_theme(), ColorMode::light});
  EXPECT_EQ(light.text(display_key::stroke_color), "#e16919");
  EXPECT_EQ(light.number(display_key::stroke_width), 10.0);
  EXPECT_EQ(light.text(display_key::fill_color), "#f8e2d4");
  EXPECT_EQ(light.text(display_key::pattern_fill_fallback_color), "#f8e2d4");
  const auto dark = hooks.compute(shape, {default_theme(), ColorMode::dark});
  EXPECT_EQ(dark.text(display_key::stroke_color), "#f76707");
  EXPECT_EQ(dark.text(display_key::fill_color), "#3b2e27");
}

TEST(StyleDisplayValues, CustomHookOverridesStrokeWidthOnly) {
  auto hooks = standard_draw_hooks();
  // The custom hook reads a size string from the shape and returns only a width, so the colour
  // still comes from the default hook.
  hooks.get_custom = stroke_width_override_hook<FakeDrawShape>(
      page_widths, [](const FakeDrawShape& shape) { return shape.size; });
  const DisplayContext context{default_theme(), ColorMode::light};
  const struct {
    std::string_view size;
    double width;
  } cases[] = {{"s", 2}, {"m", 7}, {"l", 10}, {"xl", 20}};
  for (const auto& c : cases) {
    const auto values = hooks.compute({"red", Fill::none, std::string(c.size)}, context);
    EXPECT_EQ(values.number(display_key::stroke_width), c.width) << c.size;
    EXPECT_EQ(values.text(display_key::stroke_color), "#e03131");
  }
  // A size the table does not cover keeps the standard width.
  EXPECT_TRUE(stroke_width_override(page_widths, "huge").empty());
  // Sizes s, m and l are nullopt here, so an "m" shape falls back to the standard width of 3.5.
  const StrokeWidthTable only_xl{std::nullopt, std::nullopt, std::nullopt, 20.0};
  hooks.get_custom = stroke_width_override_hook<FakeDrawShape>(
      only_xl, [](const FakeDrawShape& shape) { return shape.size; });
  EXPECT_EQ(hooks.compute({"red", Fill::none, "m"}, context).number(display_key::stroke_width),
            3.5);
}

TEST(StyleDisplayValues, StrokeWidthTableFromJson) {
  // Keys that are not sizes, such as "other", are ignored. A width that is not a number, or that
  // is negative, makes the whole table fail, and so does input that is not an object.
  const auto table = stroke_width_table_from_json(
      nlohmann::json{{"s", 2}, {"m", 7}, {"l", 10}, {"xl", 20}, {"other", 1}});
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, page_widths);
  EXPECT_FALSE(stroke_width_table_from_json(nlohmann::json{{"m", "7"}}));
  EXPECT_FALSE(stroke_width_table_from_json(nlohmann::json{{"m", -1}}));
  EXPECT_FALSE(stroke_width_table_from_json(nlohmann::json::array()));
}

TEST(StyleDisplayValues, CacheRecomputesOnlyWhenShapeOrModeChanges) {
  int calls = 0;
  const auto hooks = standard_draw_hooks(&calls);
  DisplayValuesCache<FakeDrawShape> cache;
  FakeDrawShape shape{"blue", Fill::none, "m"};
  const DisplayContext light{default_theme(), ColorMode::light};
  const DisplayContext dark{default_theme(), ColorMode::dark};

  // The second get with the same shape and mode comes from the cache, so the hook has run once.
  EXPECT_EQ(cache.get("shape:a", shape, light, hooks).text(display_key::stroke_color), "#4465e9");
  EXPECT_EQ(cache.get("shape:a", shape, light, hooks).text(display_key::stroke_color), "#4465e9");
  EXPECT_EQ(calls, 1);
  // A mode change forces one recompute, and so does a change of colour, which brings the count to
  // 3.
  EXPECT_EQ(cache.get("shape:a", shape, dark, hooks).text(display_key::stroke_color), "#4f72fc");
  shape.color = "red";
  EXPECT_EQ(cache.get("shape:a", shape, dark, hooks).text(display_key::stroke_color), "#e03131");
  EXPECT_EQ(calls, 3);
}

TEST(StyleDisplayValues, MergeLetsCustomKeysWinAndConvertsToJson) {
  const DisplayValues base{{display_key::stroke_width, 3.5}, {display_key::stroke_color, "red"}};
  // Entries from the argument win over the base on a shared key, and new keys such as "dashed" are
  // added.
  const auto merged = base.merged_with({{display_key::stroke_width, 7.0}, {"dashed", true}});
  EXPECT_EQ(merged.number(display_key::stroke_width), 7.0);
  EXPECT_EQ(merged.text(display_key::stroke_color), "red");
  EXPECT_EQ(merged.flag("dashed"), true);
  // Getters are typed: asking for text at a key that holds a number gives nullopt, not a converted
  // value.
  EXPECT_EQ(merged.text(display_key::stroke_width), std::nullopt);
  EXPECT_EQ(merged.to_json(), (nlohmann::json{{"strokeWidth", 7.0}, {"strokeColor", "red"},
                                              {"dashed", true}}));
}

TEST(StyleDisplayValues, TextValues) {
  // Text values for black in dark mode: colour, font family, the given size, line height and
  // weight.
  const auto values = text_display_values({default_theme(), ColorMode::dark}, "black",
                                          style::Font::sans, 24);
  EXPECT_EQ(values.text(display_key::color), "#f2f2f2");
  EXPECT_EQ(values.text(display_key::font_family), "'penvas_sans', sans-serif");
  EXPECT_EQ(values.number(display_key::font_size), 24.0);
  EXPECT_EQ(values.number(display_key::line_height), 1.35);
  EXPECT_EQ(values.text(display_key::font_weight), "500");
}

}  // namespace
}  // namespace penvas
