/*
 * Checks three functions. export_background_color picks the root background from a palette and a
 * background request, export_color_mode settles light or dark from an optional override and the
 * editor's mode, and svg_root_open_tag writes the root svg element from an SvgRoot.
 */
#include "export/svg_root.hpp"

#include <gtest/gtest.h>

#include "styles/color_lookup.hpp"

namespace {

using namespace penvas;

TEST(SvgRoot, BackgroundColourRules) {
  const Palette& light = light_palette();
  const Palette& dark = dark_palette();
  struct Case {
    const Palette* palette;
    ExportBackgroundRequest request;
    std::string_view expected;
  };
  // With the first request flag false, the result is transparent whatever else is set. With only
  // the first flag true, it is the palette's page colour. With both true, it is the frame-fill
  // colour, or a named colour looked up as a frame fill.
  const Case cases[] = {
      {&light, {false, true, std::nullopt}, "transparent"},
      {&light, {true, false, std::nullopt}, "#f9fafb"},
      {&dark, {true, false, std::nullopt}, "hsl(240, 5%, 6.5%)"},
      {&light, {true, true, std::nullopt}, "#fcfffe"},
      {&dark, {true, true, std::nullopt}, "#010403"},
      {&light, {true, true, "red"}, lookup_color(light, "red", ColorVariant::frame_fill)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(export_background_color(*c.palette, c.request), c.expected);
  }
  // An explicit flag overrides the editor's mode either way; without one, the editor's mode is
  // kept.
  EXPECT_EQ(export_color_mode(std::nullopt, ColorMode::dark), ColorMode::dark);
  EXPECT_EQ(export_color_mode(false, ColorMode::dark), ColorMode::light);
  EXPECT_EQ(export_color_mode(true, ColorMode::light), ColorMode::dark);
}

TEST(SvgRoot, OpeningTag) {
  SvgRoot root{3024, 1964, {-0.5, 10, 1512, 982}, std::nullopt, ColorMode::light, "#fcfffe"};
  // Width and height give the pixel size apart from the viewBox. preserveAspectRatio is left out
  // when it is unset.
  EXPECT_EQ(svg_root_open_tag(root),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="3024" height="1964" )"
            R"(viewBox="-0.5 10 1512 982" direction="ltr" stroke-linecap="round" )"
            R"(stroke-linejoin="round" data-color-mode="light" style="background-color: #fcfffe">)");
  // Quotes in the value are escaped as &quot;, so they cannot close the attribute and start
  // another.
  root.preserve_aspect_ratio = R"(none" onload="x)";
  root.color_mode = ColorMode::dark;
  const std::string tag = svg_root_open_tag(root);
  EXPECT_NE(tag.find(R"(preserveAspectRatio="none&quot; onload=&quot;x")"), std::string::npos);
  EXPECT_NE(tag.find(R"(data-color-mode="dark")"), std::string::npos);
}

}  // namespace
