/*
 * Checks the styles for the next shape to be created and the styles shared across a selection.
 * NextShapeStyles gives each style's default until it is set, refuses values the style does not
 * allow, and reads from or writes to the instance record's JSON form with "penvas:" keys. The
 * shared-style functions take the style props each shape type declares and report each style as
 * shared with one value or as mixed. A style is left out when no shape has it.
 */
#include "shapes/builtin_shapes.hpp"
#include "shapes/shape_util.hpp"
#include "styles/next_shape_styles.hpp"
#include "styles/shared_styles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace penvas {
namespace {

using style::Property;

// Each shape type's style props, as its util declares them.
std::span<const style::StyleProp> props_of(std::string_view type) {
  // The shape utilities are built once and kept for all tests, because each call only needs a
  // type's declared style props.
  static const ShapeUtils utils = [] {
    ShapeUtils built;
    register_builtin_shapes(built);
    return built;
  }();
  return utils.of(type).get_style_props();
}

TEST(StyleNextShapes, DefaultsUntilSetAndRejectsBadValues) {
  NextShapeStyles next;
  EXPECT_EQ(next.get(Property::color), "black");
  EXPECT_EQ(next.get<Property::arrowhead_end>(), style::Arrowhead::arrow);
  EXPECT_EQ(next.opacity(), 1.0);

  next.set(Property::color, "orange");
  next.set<Property::size>(style::Size::xl);
  EXPECT_EQ(next.get<Property::color>(), style::Color::orange);
  EXPECT_EQ(next.get(Property::size), "xl");
  // Only styles that have been set are written, so the defaults do not appear in the JSON.
  EXPECT_EQ(next.styles_to_json(),
            (nlohmann::json{{"penvas:color", "orange"}, {"penvas:size", "xl"}}));

  // A refused value throws and leaves the stored value unchanged, as the next check confirms.
  EXPECT_THROW(next.set(Property::color, "purple"), std::invalid_argument);
  EXPECT_EQ(next.get(Property::color), "orange");
  EXPECT_THROW(next.set_opacity(1.5), std::invalid_argument);
  // NaN is refused like an out-of-range value, so the opacity must be a number from 0 to 1.
  EXPECT_THROW(next.set_opacity(std::nan("")), std::invalid_argument);
  next.set_opacity(0.25);
  EXPECT_EQ(next.opacity(), 0.25);

  next.reset(Property::color);
  EXPECT_EQ(next.get(Property::color), "black");
}

TEST(StyleNextShapes, ReadsTheInstanceRecordFields) {
  const auto next = NextShapeStyles::from_json({{"penvas:dash", "dotted"}}, 0.5);
  EXPECT_EQ(next.get(Property::dash), "dotted");
  EXPECT_EQ(next.opacity(), 0.5);
  // Reading also throws on an unknown key, a value of the wrong JSON type, or a value the style
  // does not allow.
  EXPECT_THROW((void)NextShapeStyles::from_json({{"penvas:nope", "x"}}, 1), std::invalid_argument);
  EXPECT_THROW((void)NextShapeStyles::from_json({{"penvas:dash", 3}}, 1), std::invalid_argument);
  EXPECT_THROW((void)NextShapeStyles::from_json({{"penvas:dash", "wavy"}}, 1),
               std::invalid_argument);
}

TEST(StyleShared, SelectionTurnsMixedAtFirstDifference) {
  const nlohmann::json red_stroke{{"color", "red"}, {"fill", "none"}, {"dash", "draw"},
                                  {"size", "xl"}, {"segments", nlohmann::json::array()}};
  const nlohmann::json blue_stroke{{"color", "blue"}, {"fill", "none"}, {"dash", "draw"},
                                   {"size", "xl"}};
  // Only props that the draw type declares as styles are read, so "segments" in the first shape
  // has no effect. Red, blue, red makes colour mixed.
  const std::vector<ShapeStyleValues> shapes{style_values_of(props_of("draw"), red_stroke),
                                             style_values_of(props_of("draw"), blue_stroke),
                                             style_values_of(props_of("draw"), red_stroke)};
  const auto shared = shared_styles_of(shapes);
  EXPECT_EQ(shared.get(Property::color), (SharedStyle{SharedKind::mixed, {}}));
  EXPECT_EQ(shared.get(Property::size), (SharedStyle{SharedKind::shared, "xl"}));
  // Draw shapes declare no font style, so font is absent rather than mixed.
  EXPECT_EQ(shared.get(Property::font), std::nullopt);
  // A mixed style is written with no value, a shared one with its value.
  EXPECT_EQ(shared.to_json().at("penvas:color"), (nlohmann::json{{"type", "mixed"}}));
  EXPECT_EQ(shared.to_json().at("penvas:size"),
            (nlohmann::json{{"type", "shared"}, {"value", "xl"}}));
}

TEST(StyleShared, ShapesWithoutAStyleDoNotMakeItMixed) {
  const std::vector<ShapeStyleValues> shapes{
      style_values_of(props_of("draw"), {{"color", "red"}, {"size", "s"}}),
      style_values_of(props_of("image"), {{"w", 10}, {"h", 10}}),
      style_values_of(props_of("text"), {{"color", "red"}, {"size", "m"}, {"font", "mono"}}),
  };
  const auto shared = shared_styles_of(shapes);
  EXPECT_EQ(shared.get(Property::color), (SharedStyle{SharedKind::shared, "red"}));
  EXPECT_EQ(shared.get(Property::size)->kind, SharedKind::mixed);
  EXPECT_EQ(shared.get(Property::font), (SharedStyle{SharedKind::shared, "mono"}));
  EXPECT_TRUE(shared_styles_of(std::vector<ShapeStyleValues>{}).empty());
}

TEST(StyleShared, NextShapeStylesOfTheToolsShapeType) {
  NextShapeStyles next;
  next.set(Property::color, "orange");
  // Only styles the arrow type declares are reported. arrowhead_end shows its default because it
  // was never set.
  const auto arrow = shared_styles_for_next_shape(props_of("arrow"), next);
  EXPECT_EQ(arrow.get(Property::color), (SharedStyle{SharedKind::shared, "orange"}));
  EXPECT_EQ(arrow.get(Property::arrowhead_end), (SharedStyle{SharedKind::shared, "arrow"}));
  EXPECT_EQ(arrow.get(Property::geo), std::nullopt);
  // A frame declares none of these styles, so the result is empty.
  EXPECT_TRUE(shared_styles_for_next_shape(props_of("frame"), next).empty());
}

TEST(StyleShared, Opacity) {
  EXPECT_EQ(shared_opacity(std::vector<double>{0.5, 0.5}, 1),
            (SharedOpacity{SharedKind::shared, 0.5}));
  EXPECT_EQ(shared_opacity(std::vector<double>{0.5, 1}, 1).kind, SharedKind::mixed);
  // With no opacities, the given fallback is reported as shared.
  EXPECT_EQ(shared_opacity({}, 0.25), (SharedOpacity{SharedKind::shared, 0.25}));
}

}  // namespace
}  // namespace penvas
