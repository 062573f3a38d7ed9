/*
 * Checks that parse_export_options turns JSON, given either as text or as an nlohmann::json value,
 * into ExportOptions. Fields that are not given stay unset rather than taking defaults while
 * parsing, so later code can tell "not given" from an explicit value. effective_padding and
 * with_image_defaults then fill in defaults where a value is still missing. A bad value raises
 * ExportOptionsError, whose message names the path from exportOptions down to the field, what was
 * expected and what was got.
 */
#include "export/export_options.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using namespace penvas;
using nlohmann::json;

// An empty object must equal a default-constructed ExportOptions, so png and scale 1 are the
// struct's own defaults, while padding stays unset and effective_padding supplies 32 for it.
TEST(ExportOptions, AbsentFieldsStayAbsentAndImageDefaultsFillThePixelRatio) {
  const ExportOptions empty = parse_export_options(std::string_view("{}"));
  EXPECT_EQ(empty, ExportOptions{});
  EXPECT_EQ(empty.format, ExportFormat::png);
  EXPECT_EQ(empty.scale, 1);
  EXPECT_EQ(effective_padding(empty), 32);

  // The pixel ratio of 2 is filled in for png here but not for svg, and an explicit 1 is kept
  // rather than overwritten.
  EXPECT_EQ(with_image_defaults(empty).pixel_ratio, 2);
  EXPECT_EQ(with_image_defaults(parse_export_options(json{{"format", "svg"}})).pixel_ratio,
            std::nullopt);
  EXPECT_EQ(with_image_defaults(parse_export_options(json{{"pixelRatio", 1}})).pixel_ratio, 1);
  // null reads as not given, as JSON.stringify writes an undefined member.
  EXPECT_EQ(parse_export_options(json{{"padding", nullptr}}).padding, std::nullopt);
}

TEST(ExportOptions, ReadsThePagesSaveOptions) {
  // Unknown members such as somethingElse are ignored rather than rejected.
  const ExportOptions options = parse_export_options(std::string_view(R"({
    "format": "jpeg", "background": true, "padding": 0, "scale": 1, "pixelRatio": 1,
    "quality": 0.92, "darkMode": false, "preserveAspectRatio": "xMidYMid meet",
    "bounds": {"x": -5, "y": 10, "w": 300, "h": 200}, "somethingElse": 1})"));
  EXPECT_EQ(options.format, ExportFormat::jpeg);
  EXPECT_EQ(options.background, true);
  EXPECT_EQ(options.padding, 0);
  // An explicit padding of 0 wins over the default of 32.
  EXPECT_EQ(effective_padding(options), 0);
  EXPECT_EQ(options.pixel_ratio, 1);
  EXPECT_EQ(options.quality, 0.92);
  EXPECT_EQ(options.dark_mode, false);
  EXPECT_EQ(options.preserve_aspect_ratio, "xMidYMid meet");
  EXPECT_EQ(options.bounds, (PageBox{-5, 10, 300, 200}));
}

TEST(ExportOptions, BadValuesAreRejectedWithTheirPath) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    json options;
    const char* message;
  };
  // Numbers that are not finite are printed as NaN and Infinity, a wrong type is named only by its
  // kind ("a string"), and a missing member of bounds is reported as undefined under the full path
  // exportOptions.bounds.h.
  const Case cases[] = {
      {json{{"format", "gif"}},
       R"(At exportOptions.format: Expected "svg" or "png" or "jpeg" or "webp", got "gif")"},
      {json{{"format", 1}},
       R"(At exportOptions.format: Expected "svg" or "png" or "jpeg" or "webp", got 1)"},
      {json{{"scale", -2}}, "At exportOptions.scale: Expected a positive number, got -2"},
      {json{{"scale", 0}}, "At exportOptions.scale: Expected a positive number, got 0"},
      {json{{"scale", nan}}, "At exportOptions.scale: Expected a finite number, got NaN"},
      {json{{"scale", "2"}}, "At exportOptions.scale: Expected number, got a string"},
      {json{{"pixelRatio", inf}}, "At exportOptions.pixelRatio: Expected a finite number, got Infinity"},
      {json{{"padding", -1}}, "At exportOptions.padding: Expected a number >= 0, got -1"},
      {json{{"quality", 1.5}}, "At exportOptions.quality: Expected a number from 0 to 1, got 1.5"},
      {json{{"background", 1}}, "At exportOptions.background: Expected boolean, got a number"},
      {json{{"darkMode", "yes"}}, "At exportOptions.darkMode: Expected boolean, got a string"},
      {json{{"preserveAspectRatio", true}},
       "At exportOptions.preserveAspectRatio: Expected string, got a boolean"},
      {json{{"bounds", {{"x", 0}, {"y", 0}, {"w", 10}}}},
       "At exportOptions.bounds.h: Expected number, got undefined"},
      {json{{"bounds", {{"x", 0}, {"y", 0}, {"w", -10}, {"h", 1}}}},
       "At exportOptions.bounds.w: Expected a number >= 0, got -10"},
      {json::array(), "At exportOptions: Expected object, got an array"},
  };
  // A case that parses without throwing counts as a failure; the catch only compares the message.
  for (const Case& c : cases) {
    try {
      (void)parse_export_options(c.options);
      ADD_FAILURE() << "accepted " << c.options.dump();
    } catch (const ExportOptionsError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Text that is not valid JSON must also end in ExportOptionsError.
  EXPECT_THROW((void)parse_export_options(std::string_view("{format:")), ExportOptionsError);
}

}  // namespace
