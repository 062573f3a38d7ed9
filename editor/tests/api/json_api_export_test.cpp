// The export's JavaScript surface: the document with what the rasteriser
// needs, the raster plan, and the stamp column of the screenshot import.
#include "penvas/editor_api.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

// Each test gets its own host and an EditorApi built from the config text "{}" with empty
// callbacks; call() sends the arguments as JSON text and parses the answer, so tests read ["ok"]
// or ["error"].
class ExportApiTest : public ::testing::Test {
 protected:
  testing::FakeHost host;
  EditorApi api{host, "{}", {}, {}};
  Json call(std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); }
};

TEST_F(ExportApiTest, SvgStringCarriesImageDefaultsAndEncoderSettings) {
  call("createShapes", {{"shapes", Json::parse(R"([{"id":"shape:f","type":"frame","props":{"w":1600,"h":900}}])")}});
  // With padding 0 and pixelRatio 1 the image is exactly the frame, 1600 by 900.
  const Json jpeg = call("getSvgString", Json::parse(R"({"shapes":["shape:f"],"forImage":true,
      "options":{"format":"jpeg","background":true,"padding":0,"pixelRatio":1}})"))["ok"];
  EXPECT_EQ(jpeg["width"], 1600);
  EXPECT_EQ(jpeg["height"], 900);
  EXPECT_EQ(jpeg["mediaType"], "image/jpeg");
  EXPECT_EQ(jpeg["quality"], 1) << "JPEG without a quality encodes at 1";
  EXPECT_EQ(jpeg["pixelRatio"], 1);
  EXPECT_EQ(jpeg["backgroundColor"], "#fcfffe");
  // rfind from position 0 can only match at the start, so this checks that the text begins with an
  // svg element.
  EXPECT_EQ(jpeg["svg"].get<std::string>().rfind("<svg", 0), 0U);

  // Shapes may be named by an id string or by an object with an id; with no options the ratio
  // comes back as 2.
  const Json png = call("getSvgString", Json::parse(R"({"shapes":[{"id":"shape:f"}],"forImage":true})"))["ok"];
  EXPECT_EQ(png["pixelRatio"], 2);
  // A list naming no known shape answers ok with null, not an error.
  EXPECT_EQ(call("getSvgString", Json::parse(R"({"shapes":["shape:none"]})"))["ok"], nullptr);
  EXPECT_EQ(call("getSvgString", Json::parse(R"({"options":{"scale":-1}})"))["error"]["message"],
            "getSvgString: At exportOptions.scale: Expected a positive number, got -1");
}

// Small results are planned at once (1600 x 900 at ratio 2 gives 3200 x 1800); a 10000 square asks
// the caller for canvas limits instead.
TEST_F(ExportApiTest, RasterPlanAsksForLimitsOnlyPastTheFastPath) {
  EXPECT_EQ(call("planRaster", {{"width", 1600}, {"height", 900}, {"pixelRatio", 2}})["ok"],
            (Json{{"pixelWidth", 3200}, {"pixelHeight", 1800}, {"pixelRatio", 2}}));
  EXPECT_EQ(call("planRaster", {{"width", 10000}, {"height", 10000}, {"pixelRatio", 1}})["ok"],
            (Json{{"needsLimits", true}}));
  // Under an area cap of 8192 squared the side shrinks to 8192 and the ratio to 0.8192, so pixels
  // over ratio still give the 10000 page units.
  const Json limited = call("planRaster", {{"width", 10000},
                                           {"height", 10000},
                                           {"pixelRatio", 1},
                                           {"limits", {{"maxWidth", 65535}, {"maxHeight", 65535}, {"maxArea", 8192.0 * 8192}}}})["ok"];
  EXPECT_EQ(limited["pixelWidth"], 8192);
  EXPECT_EQ(limited["pixelWidth"].get<double>() / limited["pixelRatio"].get<double>(), 10000);
  EXPECT_EQ(call("planRaster", {{"width", 0}, {"height", 10}, {"pixelRatio", 1}})["error"]["message"],
            "Could not construct image.");
}

TEST_F(ExportApiTest, ColumnStacksShapesByTheirMeasuredHeights) {
  // Each y is the previous y plus that shape's height plus the gap: a at 0, b at 0 + 40 + 6 = 46,
  // c at 46 + 25 + 6 = 77; run answers one result per call, so column[0] is that list.
  const Json column = call("run", Json::parse(R"({"options":{"history":"ignore","ignoreShapeLock":true},"calls":[
      {"method":"createShapesInColumn","args":{"x":412,"y":0,"gap":6,"fallbackHeight":30,"shapes":[
        {"id":"shape:a","type":"geo","props":{"w":10,"h":40}},
        {"id":"shape:b","type":"geo","props":{"w":10,"h":25}},
        {"id":"shape:c","type":"geo","props":{"w":10,"h":5}}]}}]})"))["ok"];
  EXPECT_EQ(column[0], (Json{0, 46, 77}));
  EXPECT_EQ(call("getShape", {{"id", "shape:c"}})["ok"]["x"], 412);
  // The batch ran with history ignored, so nothing can be undone.
  EXPECT_EQ(call("canUndo", Json::object())["ok"], false);
}

}  // namespace
}  // namespace penvas
