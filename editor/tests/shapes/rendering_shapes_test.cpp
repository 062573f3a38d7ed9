/*
 * Tests the rendering queries that EditorApi exposes through its JSON call interface.
 * getRenderingShapes is checked for paint order, inherited opacity, page transforms, bounds and
 * frame clips. getShapeSvg is checked for per-shape markup, and text widths are checked for
 * re-measurement after fontsLoaded. The fixture builds an EditorApi over a FakeHost with custom
 * draw stroke widths. Its call helper fails the test on any error reply and returns only the ok
 * member.
 */
#include "penvas/editor_api.hpp"
#include "shapes/draw/encoding.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

#include <array>

namespace penvas {
namespace {

class RenderingShapesTest : public ::testing::Test {
 protected:
  testing::FakeHost host;
  // Sets draw stroke widths by size; the draw shape in the svg test uses xl.
  EditorApi api{host, R"({"customDisplayValues":{"draw":{"strokeWidth":{"s":2,"m":7,"l":10,"xl":20}}}})", {}, {}};
  Json call(std::string_view method, const Json& args) {
    const Json answer = Json::parse(api.call(method, args.dump()));
    EXPECT_FALSE(answer.contains("error")) << answer.dump();
    return answer["ok"];
  }
};

// Six shapes: an outer frame at half opacity holds an inner frame at (50,50), which holds a geo
// also at half opacity. A frame at x=300 lies outside outer and has its own child, and a rotated
// geo sits at top level.
TEST_F(RenderingShapesTest, PaintsDepthFirstWithInheritedOpacityTransformAndFrameClips) {
  call("createShapes", {{"shapes", Json::parse(R"([
    {"id":"shape:outer","type":"frame","x":0,"y":0,"opacity":0.5,"props":{"w":100,"h":100}},
    {"id":"shape:inner","type":"frame","x":50,"y":50,"parentId":"shape:outer","props":{"w":100,"h":100}},
    {"id":"shape:inside","type":"geo","x":10,"y":10,"parentId":"shape:inner","opacity":0.5,"props":{"w":10,"h":10}},
    {"id":"shape:away","type":"frame","x":300,"y":0,"parentId":"shape:outer","props":{"w":10,"h":10}},
    {"id":"shape:lost","type":"geo","parentId":"shape:away","props":{"w":5,"h":5}},
    {"id":"shape:top","type":"geo","x":500,"y":0,"rotation":1.5707963267948966,"props":{"w":10,"h":20}}
  ])")}});
  const Json shapes = call("getRenderingShapes", Json::object());
  std::vector<std::string> order;
  for (const auto& s : shapes) order.push_back(s["id"]);
  // Depth-first order puts the first root, outer, first, and the last root, top, after all of
  // outer's descendants.
  ASSERT_EQ(order.size(), 6U);
  EXPECT_EQ(order[0], "shape:outer");
  EXPECT_EQ(order[5], "shape:top");
  const auto find = [&](const std::string& id) {
    for (const auto& s : shapes) {
      if (s["id"] == id) return s;
    }
    return Json();
  };
  const Json inside = find("shape:inside");
  // Opacity multiplies down the tree: 0.5 from outer times the geo's own 0.5 gives 0.25, and inner
  // adds a factor of 1.
  EXPECT_DOUBLE_EQ(inside["opacity"].get<double>(), 0.25);
  // Translations add up: outer at 0, inner at 50 and the geo at 10 give 60 on each axis.
  EXPECT_EQ(inside["transform"], Json::parse("[1,0,0,1,60,60]"));
  EXPECT_EQ(inside["bounds"], Json::parse(R"({"x":60,"y":60,"w":10,"h":10})"));
  // Clipped to where both frames overlap.
  ASSERT_TRUE(inside["clip"].is_array());
  // In page space outer spans 0 to 100 and inner spans 50 to 150, so they overlap from 50 to 100
  // on both axes. The test checks the clip polygon's extent, not its exact points.
  double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
  for (const auto& p : inside["clip"]) {
    min_x = std::min(min_x, p[0].get<double>());
    max_x = std::max(max_x, p[0].get<double>());
    min_y = std::min(min_y, p[1].get<double>());
    max_y = std::max(max_y, p[1].get<double>());
  }
  EXPECT_EQ((std::array{min_x, min_y, max_x, max_y}), (std::array{50.0, 50.0, 100.0, 100.0}));
  EXPECT_EQ(find("shape:lost")["clip"], Json::array()) << "a frame outside its own frame clips its children away";
  // A root has no frame above it, so its clip is null, unlike the empty array of a fully clipped
  // shape.
  EXPECT_TRUE(find("shape:outer")["clip"].is_null());
  // A 10 by 20 geo turned a quarter about its origin at (500,0) covers x 480 to 500 and y 0 to 10.
  // Its page bounds therefore swap width and height.
  const Json rotated = find("shape:top")["bounds"];
  EXPECT_NEAR(rotated["x"].get<double>(), 480, 1e-9);
  EXPECT_NEAR(rotated["y"].get<double>(), 0, 1e-9);
  EXPECT_NEAR(rotated["w"].get<double>(), 20, 1e-9);
  EXPECT_NEAR(rotated["h"].get<double>(), 10, 1e-9);
}

// Asks for the svg of a frame, an empty text, a one-point draw stroke and an unknown id, at zoom
// 2.
TEST_F(RenderingShapesTest, AnswersEachShapesDrawingAndNullForWhatDrawsNothing) {
  Json shapes = Json::parse(R"([
    {"id":"shape:f","type":"frame","props":{"w":10,"h":10}},
    {"id":"shape:t","type":"text","x":100,"props":{}},
    {"id":"shape:d","type":"draw","x":200,"props":{"size":"xl","dash":"solid","segments":[{"type":"free"}]}}
  ])");
  // A stroke with a single point is expected to draw a circle.
  const std::vector<InkPoint> dot{{0, 0, 0.5}};
  shapes[2]["props"]["segments"][0]["path"] = encode_points(dot);
  call("createShapes", {{"shapes", shapes}});
  const Json svgs = call("getShapeSvg", {{"ids", {"shape:f", "shape:t", "shape:d", "shape:missing"}}, {"zoom", 2}});
  EXPECT_TRUE(svgs["shape:f"]["markup"].get<std::string>().starts_with("<rect"));
  EXPECT_TRUE(svgs["shape:f"]["background"].is_null());
  EXPECT_TRUE(svgs["shape:t"].is_null()) << "an empty text not being edited";
  EXPECT_TRUE(svgs["shape:missing"].is_null());
  EXPECT_NE(svgs["shape:d"]["markup"].get<std::string>().find("<circle"), std::string::npos);
  EXPECT_TRUE(svgs["shape:d"]["indicator"].get<std::string>().starts_with("M"));
  // This call skips the helper because an error is expected. Passing ids as a string is refused
  // with a message naming the argument path.
  const Json bad = Json::parse(api.call("getShapeSvg", R"({"ids":"shape:f"})"));
  EXPECT_EQ(bad["error"]["message"], "At getShapeSvg.ids: Expected an array, got a string");
}

// Size m uses a 24 font and the fallback advances each character by 12, so four characters give 48
// plus 1 = 49. With advance_ratio set to 1 the width is 96 plus 1 = 97, but only after fontsLoaded
// clears the cached measurement.
TEST_F(RenderingShapesTest, TextsMeasureAgainOnceFontsHaveLoaded) {
  const Json doc = call("plainTextToRichText", {{"text", "abcd"}});
  EXPECT_EQ(call("richTextToPlainText", {{"richText", doc}}), "abcd");
  call("createShapes", {{"shapes", Json::array({{{"id", "shape:t"}, {"type", "text"}, {"props", {{"richText", doc}}}}})}});
  const auto width = [&] { return call("getRenderingShapes", Json::object())[0]["bounds"]["w"].get<double>(); };
  EXPECT_DOUBLE_EQ(width(), 49);
  host.advance_ratio = 1;  // the real face is wider than the fallback was
  EXPECT_DOUBLE_EQ(width(), 49) << "measurements are cached";
  call("fontsLoaded", Json::object());
  EXPECT_DOUBLE_EQ(width(), 97);
}

}  // namespace
}  // namespace penvas
