/*
 * Checks the style value tables. Enum values must convert to and from their hyphenated names, each
 * style property must have a storage id, a default and an allowed value set, and invalid values
 * must produce a validator message. The shape tests build a ShapeUtils registry with
 * register_builtin_shapes before querying it. They check that each built-in shape type declares
 * the style props that its default props keep.
 */
#include "styles/style_values.hpp"
#include "shapes/builtin_shapes.hpp"
#include "shapes/shape_util.hpp"
#include "store/records.hpp"
#include "store/shape_props.hpp"

#include <gtest/gtest.h>

namespace penvas::style {
namespace {

// parse accepts only the exact lowercase hyphenated name; underscores, capitals and the empty
// string all give nullopt.
TEST(StyleValues, NamesRoundTripAndRejectNearMisses) {
  EXPECT_EQ(to_string(Color::light_violet), "light-violet");
  EXPECT_EQ(to_string(Fill::lined_fill), "lined-fill");
  EXPECT_EQ(to_string(Geo::rhombus_2), "rhombus-2");
  EXPECT_EQ(to_string(HorizontalAlign::middle_legacy), "middle-legacy");
  EXPECT_EQ(parse<Size>("xl"), Size::xl);
  EXPECT_EQ(parse<Geo>("x-box"), Geo::x_box);
  EXPECT_EQ(parse<Arrowhead>("inverted"), Arrowhead::inverted);
  EXPECT_EQ(parse<Color>("light_violet"), std::nullopt);
  EXPECT_EQ(parse<Color>("Orange"), std::nullopt);
  EXPECT_EQ(parse<Size>(""), std::nullopt);
  // Every name listed by names_of<Geo>() must parse and convert back to the same string.
  for (const auto name : names_of<Geo>()) EXPECT_EQ(to_string(*parse<Geo>(name)), name);
}

// Each row gives the property, its stored id, its default as a string and how many values it
// allows. For example, size allows 4, which the next test's message lists as s, m, l and xl.
TEST(StyleValues, PropertiesHaveIdsDefaultsAndValueSets) {
  struct Case {
    Property property;
    std::string_view id;
    std::string_view default_value;
    std::size_t value_count;
  };
  const Case cases[] = {
      {Property::color, "penvas:color", "black", 13},
      {Property::label_color, "penvas:labelColor", "black", 13},
      {Property::fill, "penvas:fill", "none", 6},
      {Property::dash, "penvas:dash", "draw", 5},
      {Property::size, "penvas:size", "m", 4},
      {Property::font, "penvas:font", "draw", 4},
      {Property::text_align, "penvas:textAlign", "start", 3},
      {Property::horizontal_align, "penvas:horizontalAlign", "middle", 6},
      {Property::vertical_align, "penvas:verticalAlign", "middle", 3},
      {Property::geo, "penvas:geo", "rectangle", 20},
      {Property::arrow_kind, "penvas:arrowKind", "arc", 2},
      {Property::arrowhead_start, "penvas:arrowheadStart", "none", 9},
      {Property::arrowhead_end, "penvas:arrowheadEnd", "arrow", 9},
      {Property::spline, "penvas:spline", "line", 2},
      {Property::redact, "penvas:redact", "pixelate", 3},
  };
  // The ASSERT stops the test when the property list and the row count differ, so a property added
  // without a row here fails.
  ASSERT_EQ(std::size(cases), all_properties().size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(id_of(c.property), c.id);
    EXPECT_EQ(property_from_id(c.id), c.property);
    EXPECT_EQ(default_value(c.property), c.default_value);
    EXPECT_EQ(allowed_values(c.property).size(), c.value_count);
    // Each default must itself be one of the property's allowed values.
    EXPECT_TRUE(is_valid_value(c.property, c.default_value));
  }
  // Lookup needs the full prefixed id; the bare name "color" is not found.
  EXPECT_EQ(property_from_id("color"), std::nullopt);
}

TEST(StyleValues, CheckValueWritesTheValidatorMessage) {
  // A valid value gives nullopt. An invalid one gives the allowed values in order, each quoted and
  // joined by "or", followed by the given value.
  EXPECT_EQ(check_value(Property::size, "xl"), std::nullopt);
  EXPECT_EQ(check_value(Property::size, "huge"),
            R"(Expected "s" or "m" or "l" or "xl", got "huge")");
  // An inner double quote in the given value is escaped with a backslash in the message.
  EXPECT_EQ(check_value(Property::spline, "a\"b"),
            R"(Expected "cubic" or "line", got "a\"b")");
  // The second argument is printed as given, so "3" appears without quotes, whereas check_value's
  // messages quote the value.
  EXPECT_EQ(expected_values_message(Property::arrow_kind, "3"),
            R"(Expected "arc" or "elbow", got 3)");
}

// A prop's key is the name the shape's props use, so geo calls horizontal align "align" and arrow
// calls arrow kind "kind". prop_key_in gives nullopt when the type does not declare the property,
// as with draw and font.
TEST(StyleValues, ShapeTypesDeclareTheirStyleProps) {
  ShapeUtils utils;
  register_builtin_shapes(utils);
  EXPECT_EQ(utils.of("draw").get_style_props().size(), 4U);
  EXPECT_EQ(utils.of("arrow").get_style_props().size(), 9U);
  EXPECT_EQ(utils.of("geo").get_style_props().size(), 9U);
  EXPECT_TRUE(utils.of("image").get_style_props().empty());
  EXPECT_EQ(prop_key_in(utils.of("geo").get_style_props(), Property::horizontal_align), "align");
  EXPECT_EQ(prop_key_in(utils.of("arrow").get_style_props(), Property::arrow_kind), "kind");
  EXPECT_EQ(prop_key_in(utils.of("text").get_style_props(), Property::text_align), "textAlign");
  EXPECT_EQ(prop_key_in(utils.of("draw").get_style_props(), Property::font), std::nullopt);
}

// A type that keeps a style in its props but does not declare it would be
// left out by the style panel and by the styles for the next shape.
TEST(StyleValues, EveryStyleATypeKeepsIsDeclaredByItsUtil) {
  ShapeUtils utils;
  register_builtin_shapes(utils);
  // For each registered type, a shape with that type's default props is serialised, and each of
  // the five style keys found in it must be declared by the util.
  utils.for_each([](const std::string& type, const ShapeUtil& util) {
    const auto defaults = default_shape_props(type);
    // Types without default props have nothing to check and are skipped.
    if (!defaults) return;
    ShapeRecord shape;
    shape.props = *defaults;
    // The keys are checked on the serialised props, as stored, rather than on the C++ fields.
    const Json props = record_to_json(shape)["props"];
    for (const std::string key : {"color", "size", "dash", "fill", "font"}) {
      // A frame's colour is its own, not a drawing style.
      if (!props.contains(key) || (type == "frame" && key == "color")) continue;
      bool declared = false;
      // declared stays true once any declared prop's key matches.
      for (const auto& prop : util.get_style_props()) declared = declared || prop.key == key;
      EXPECT_TRUE(declared) << type << " keeps \"" << key << "\" without declaring it";
    }
  });
}

}  // namespace
}  // namespace penvas::style
